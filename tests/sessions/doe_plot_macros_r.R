# Reference means of the design plot macros' transcript (doe_plot_macros.ksx): the 2^3 design
# with two replicates and three centre points that FFDESIGN 3 8 makes, and its response.
A <- c(rep(c(-1, 1), 8), 0, 0, 0)
B <- c(rep(c(-1, -1, 1, 1), 4), 0, 0, 0)
C <- c(rep(c(-1, -1, -1, -1, 1, 1, 1, 1), 2), 0, 0, 0)
pt <- c(rep(1, 16), 0, 0, 0)
y <- c(22, 32, 35, 55, 44, 40, 60, 39, 31, 43, 34, 47, 45, 37, 50, 41, 40, 42, 41)
corner <- pt == 1
# Main effects: the mean at each level of each factor, centre points left out.
for (f in list(A = A, B = B, C = C)) print(tapply(y[corner], f[corner], mean))
# Interactions: the two-way cell means.
print(tapply(y[corner], list(A[corner], B[corner]), mean))
print(tapply(y[corner], list(A[corner], C[corner]), mean))
print(tapply(y[corner], list(B[corner], C[corner]), mean))
# Cube: the 2^3 cell means.
print(tapply(y[corner], list(A[corner], B[corner], C[corner]), mean))
print(mean(y[corner]))
