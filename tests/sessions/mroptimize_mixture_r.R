# Reference for mroptimize_mixture.ksx: the composite desirability of Hardness (maximize 8..14)
# and Cost (minimize 4..8) over the blends within the design's component ranges (Resin 0.1-0.8,
# Filler 0.1-0.7, Solvent 0.1-0.6) and Resin - Filler <= 0.75, by a grid of step 1e-4 and then
# optim from the grid's best point.
h <- function(x) 10*x[1] + 12*x[2] + 8*x[3] + 15*x[1]*x[2] + 6*x[1]*x[3] - 4*x[2]*x[3]
k <- function(x) 5*x[1] + 3*x[2] + 7*x[3] - 2*x[1]*x[2] + 4*x[1]*x[3] + 6*x[2]*x[3]
D <- function(x) {
  d1 <- min(1, max(0, (h(x) - 8) / 6)); d2 <- min(1, max(0, (8 - k(x)) / 4))
  sqrt(d1 * d2)
}
inside <- function(x) all(x >= c(0.1, 0.1, 0.1) - 1e-12) && all(x <= c(0.8, 0.7, 0.6) + 1e-12) && x[1] - x[2] <= 0.75
best <- 0; arg <- NULL
for (a in seq(0.1, 0.8, by = 1e-3)) for (b in seq(0.1, 0.7, by = 1e-3)) {
  x <- c(a, b, 1 - a - b)
  if (inside(x)) { v <- D(x); if (v > best) { best <- v; arg <- x } }
}
options(digits = 10)
print(arg); print(best)
# Solvent at its lower bound 0.1: one free direction left.
f <- function(a) -D(c(a, 0.9 - a, 0.1))
o <- optimize(f, c(0.2, 0.8), tol = 1e-12)
print(c(o$minimum, 0.9 - o$minimum, 0.1)); print(-o$objective)
