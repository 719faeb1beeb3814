# The cumulative failure plot and the probability plot net of a natural response rate fixed at
# 0.12 (PROBIT ... SETC 0.12), on the beetle data: the fit by maximum likelihood with C fixed, the
# percentiles of the tolerance distribution, the curve C + (1 - C) pnorm(b0 + b1 x) on the 201-point
# grid and the proportions net of C by Abbott's formula on the normal axis.
x <- c(1.6907, 1.7242, 1.7552, 1.7842, 1.8113, 1.8369, 1.8610, 1.8839)
r <- c(6, 13, 18, 28, 52, 53, 61, 60); n <- c(59, 60, 62, 56, 63, 59, 62, 60)
C <- 0.12
nll <- function(b) { p <- C + (1 - C) * pnorm(b[1] + b[2] * x); -sum(dbinom(r, n, p, log = TRUE)) }
f <- optim(c(-35, 20), nll, method = "BFGS", control = list(reltol = 1e-14, maxit = 1000))
f <- optim(f$par, nll, method = "Nelder-Mead", control = list(reltol = 1e-15, maxit = 5000))
b <- f$par; print(b, digits = 12)
# percentiles of the tolerance distribution
for (p in c(0.1, 0.5, 0.9)) cat(p, sprintf("%.10f", (qnorm(p) - b[1]) / b[2]), "\n")
# cumulative failure curve on the 201-point grid
g <- seq(min(x), max(x), length.out = 201)
for (k in c(1, 51, 101, 201)) cat(k - 1, sprintf("%.10f %.12f", g[k], C + (1 - C) * pnorm(b[1] + b[2] * g[k])), "\n")
# probability plot points: Abbott net proportions (already monotone), on the normal axis
pn <- pmax((r / n - C) / (1 - C), 0)
print(sprintf("%.12f", qnorm(pn)))
# without natural response: glm probit curve
m <- glm(cbind(r, n - r) ~ x, family = binomial(link = "probit"))
print(coef(m), digits = 12)
