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

# The general full factorial of doe_plot_macros_general.ksx: 3 x 2 levels, two replicates.
speed <- rep(c(1, 1, 2, 2, 3, 3), 2)
tool <- rep(c(1, 2), 6)
finish <- c(12, 15, 18, 20, 25, 24, 13, 14, 17, 22, 27, 21)
print(tapply(finish, speed, mean))
print(tapply(finish, tool, mean))
print(tapply(finish, list(speed, tool), mean))
# Fitted cell means of the additive model, and their averages over each factor's levels.
fit <- lm(finish ~ factor(speed) + factor(tool))
cells <- expand.grid(tool = 1:2, speed = 1:3)
cells$fit <- predict(fit, data.frame(speed = factor(cells$speed), tool = factor(cells$tool)))
print(cells)
print(tapply(cells$fit, cells$speed, mean))
print(tapply(cells$fit, cells$tool, mean))

# The 2^2 design with two replicates and two centre points of doe_plot_macros_dialog.ksx.
temp <- c(rep(c(10.5, 20), 4), 15.25, 15.25)
time <- c(rep(c(1, 1, 2, 2), 2), 1.5, 1.5)
yield <- c(10, 14, 12, 19, 11, 15, 12, 18, 14, 15)
corner <- 1:8
print(tapply(yield[corner], list(temp[corner], time[corner]), mean))
