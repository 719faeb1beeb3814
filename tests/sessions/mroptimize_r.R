# Reference optimum of the two-response run of mroptimize.ksx: the composite desirability
# (geometric, importances 2 and 1) maximized over the box [-1, 1]^2.
y1 <- function(x) 9.87 + 0.6 * x[1] - 0.4 * x[2] - x[1]^2 - x[2]^2
y2 <- function(x) 5 + 1 * x[1] + 0.5 * x[2] + 0.4 * x[1]^2 + 0.3 * x[2]^2 + 0.2 * x[1] * x[2]
d1 <- function(y) if (y < 8) 0 else if (y > 10) 1 else (y - 8) / 2
d2 <- function(y) if (y < 3) 1 else if (y > 8) 0 else (8 - y) / 5
D <- function(x) (d1(y1(x))^2 * d2(y2(x)))^(1 / 3)
best <- optim(c(0.1, -0.3), function(x) -D(x), method = "L-BFGS-B", lower = -1, upper = 1,
              control = list(factr = 1e-3, pgtol = 0))
options(digits = 10)
print(best$par)
print(-best$value)
