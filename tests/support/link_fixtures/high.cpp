// The higher unit that defines what the low unit calls.
int plantedHighStep(int value) {
    return value * 2;
}
