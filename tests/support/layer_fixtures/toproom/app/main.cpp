#include "app/high/start.h"
#include "app/hub.h"

int main() {
    return 0;
}
