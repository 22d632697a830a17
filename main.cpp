// 啵啵鲸: the program takes no options and reads no configuration of its own.
#include "qml/app_main.h"

int main(int argc, char** argv) { return drovix::appMain(argc, argv); }
