#include "logs/LogForms.h"

void RegisterLogForms() { }
