#pragma once
// Creates every window of the program once, in the fixed creation order, into the form registry
// (app/formregistry.h). The main window comes first and is returned.
class TFormApplication;

TFormApplication* CreateForms();
