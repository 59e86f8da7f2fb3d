#pragma once
// "Films Used Editing": corrects the films one request used, by film code.

#include "masters/film_count_window.h"

class frmFilmsUsedEntry : public masters::FilmCountWindow {
public:
    frmFilmsUsedEntry();
    static frmFilmsUsedEntry &Default() { return platform::DefaultInstance<frmFilmsUsedEntry>(); }
};
