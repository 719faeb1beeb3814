# The cumulative curve of PROBIT on the beetle data: pnorm(b0 + b1 x) with the normal-theory limits
# pnorm(eta -+ z se(eta)), the covariance from the observed information (the negative Hessian of
# the log-likelihood at glm's estimates), at the first, middle and last of 201 doses.
dose <- c(1.6907, 1.7242, 1.7552, 1.7842, 1.8113, 1.8369, 1.8610, 1.8839)
killed <- c(6, 13, 18, 28, 52, 53, 61, 60)
exposed <- c(59, 60, 62, 56, 63, 59, 62, 60)
fit <- glm(cbind(killed, exposed - killed) ~ dose, family = binomial(probit))
nll <- function(t) { p <- pnorm(t[1] + t[2] * dose); -sum(killed * log(p) + (exposed - killed) * log(1 - p)) }
gr <- function(t) { eta <- t[1] + t[2] * dose; p <- pnorm(eta)
  -colSums(cbind(1, dose) * (killed - exposed * p) * dnorm(eta) / (p * (1 - p))) }
V <- solve(optimHess(coef(fit), nll, gr))
x <- seq(min(dose), max(dose), length.out = 201)[c(1, 101, 201)]
X <- cbind(1, x)
eta <- drop(X %*% coef(fit))
se <- sqrt(rowSums((X %*% V) * X))
z <- qnorm(0.975)
print(format(cbind(x, pnorm(eta), pnorm(eta - z * se), pnorm(eta + z * se)), digits = 12))
# The default limits are fiducial: Fieller's limits of the dose x taken as the ratio (b1 x) / b1
# (Var(num) = Var(b0), Cov(num, den) = -Cov(b0, b1)), each end through pnorm(b0 + b1 end).
b <- coef(fit)
fieller <- function(num, den, vn, c, vd) {
  e <- num * den - z^2 * c; g <- den^2 - z^2 * vd; D <- e^2 - (num^2 - z^2 * vn) * g
  c((e - sqrt(D)) / g, (e + sqrt(D)) / g)
}
fid <- t(sapply(x, function(s) pnorm(b[1] + b[2] * fieller(b[2] * s, b[2], V[1, 1], -V[1, 2], V[2, 2]))))
print(format(cbind(x, pnorm(eta), fid), digits = 12))
