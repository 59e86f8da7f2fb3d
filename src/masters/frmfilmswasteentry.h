#pragma once
// "Films Wasted Entry": the films wasted on one request, by film code.

#include "masters/film_count_window.h"

class frmFilmsWasteEntry : public masters::FilmCountWindow {
public:
    frmFilmsWasteEntry();
    static frmFilmsWasteEntry &Default() { return platform::DefaultInstance<frmFilmsWasteEntry>(); }
};
