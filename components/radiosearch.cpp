#include "components/radiosearch.h"
// Everything of the component is inline or in the radiology search itself.
