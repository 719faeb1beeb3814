// A low unit that calls a function only a higher unit defines: the link-level layer check must
// name this call.
int plantedHighStep(int value);

int plantedLowCaller(int value) {
    return plantedHighStep(value) + 1;
}
