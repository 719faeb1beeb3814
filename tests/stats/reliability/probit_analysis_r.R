# Reference values of PROBIT (tests/sessions/probit_analysis*.ksx) from R: glm with the probit,
# logit and complementary log-log links, percentiles with Finney's fiducial limits and the
# delta-method standard errors of MASS::dose.p, survival probabilities at given doses with
# their fiducial limits, the natural response rate by optim of the same likelihood, the relative
# potency of two groups with Fieller's limits, and the score test for equal slopes (observed
# information of the model with one slope per group, at the common-slope estimates). Every
# covariance is the inverse of the observed information (the negative Hessian of the
# log-likelihood at the estimates, from its analytic gradient), which for the probit and
# complementary log-log links differs from glm's expected information.
library(MASS)
beetle <- data.frame(x = c(1.6907, 1.7242, 1.7552, 1.7842, 1.8113, 1.8369, 1.8610, 1.8839),
                     r = c(6, 13, 18, 28, 52, 53, 61, 60), n = c(59, 60, 62, 56, 63, 59, 62, 60))
z <- qnorm(0.975)
cdf <- list(probit = pnorm, logit = plogis, cloglog = function(e) 1 - exp(-exp(e)))
quant <- list(probit = qnorm, logit = qlogis, cloglog = function(p) log(-log(1 - p)))
fieller <- function(num, den, vn, c, vd) {
  e <- num * den - z^2 * c; g <- den^2 - z^2 * vd; D <- e^2 - (num^2 - z^2 * vn) * g
  if (D < 0 || g < 0) return(c(NA, NA))
  c((e - sqrt(D)) / g, (e + sqrt(D)) / g)
}
show <- function(...) cat(sprintf(...), "\n")
obsV <- function(f) {
  X <- model.matrix(f); n <- f$prior.weights; y <- n * f$y; fam <- f$family
  nll <- function(t) { p <- fam$linkinv(drop(X %*% t)); -sum(y * log(p) + (n - y) * log(1 - p)) }
  gr <- function(t) { eta <- drop(X %*% t); p <- fam$linkinv(eta)
    -drop(t(X) %*% ((y - n * p) * fam$mu.eta(eta) / (p * (1 - p)))) }
  solve(optimHess(coef(f), nll, gr))
}
for (lk in c("probit", "logit", "cloglog")) {
  f <- glm(cbind(r, n - r) ~ x, family = binomial(link = lk), data = beetle,
           control = glm.control(epsilon = 1e-14))
  b <- coef(f); V <- obsV(f)
  p <- cdf[[lk]](b[1] + b[2] * beetle$x)
  ll <- sum(beetle$r * log(p) + (beetle$n - beetle$r) * log(1 - p))
  show("%s: b %.10g %.10g se %.10g %.10g loglik %.10g", lk, b[1], b[2], sqrt(V[1, 1]), sqrt(V[2, 2]), ll)
  for (pp in c(0.1, 0.5, 0.9)) {
    num <- quant[[lk]](pp) - b[1]
    fl <- fieller(num, b[2], V[1, 1], -V[1, 2], V[2, 2])
    x <- num / b[2]
    se <- sqrt(V[1, 1] + 2 * x * V[1, 2] + x^2 * V[2, 2]) / abs(b[2])
    show("  p %.2f: %.10g delta se %.10g fiducial %.10g %.10g", pp, x, se, fl[1], fl[2])
  }
  if (lk == "probit") {
    for (s in c(1.7, 1.8)) {
      fl <- fieller(b[2] * s, b[2], V[1, 1], -V[1, 2], V[2, 2])
      P <- pnorm(b[1] + b[2] * c(s, fl))
      show("  survival at %.2f: %.10g limits %.10g %.10g", s, 1 - P[1], 1 - P[3], 1 - P[2])
    }
  }
}
# the natural response rate on the pooled data of the two groups, log dose, probit
pooled <- data.frame(x = log(c(beetle$x, beetle$x + 0.03)), r = rep(beetle$r, 2), n = rep(beetle$n, 2))
nll <- function(t) {
  P <- t[3] + (1 - t[3]) * pnorm(t[1] + t[2] * pooled$x)
  -sum(pooled$r * log(P) + (pooled$n - pooled$r) * log(1 - P))
}
o <- optim(c(-20, 35, 0.1), nll, method = "L-BFGS-B", lower = c(-Inf, -Inf, 0), upper = c(Inf, Inf, 0.99),
           control = list(factr = 1, pgtol = 0, maxit = 10000))
o <- optim(o$par, nll, method = "BFGS", control = list(reltol = 1e-16, maxit = 10000))
t <- o$par
eta <- t[1] + t[2] * pooled$x; F <- pnorm(eta); P <- t[3] + (1 - t[3]) * F
D <- cbind((1 - t[3]) * dnorm(eta), (1 - t[3]) * dnorm(eta) * pooled$x, 1 - F)
I <- optimHess(t, nll)
show("natural response: %.10g %.10g %.10g se %.10g %.10g %.10g loglik %.10g", t[1], t[2], t[3],
     sqrt(diag(solve(I)))[1], sqrt(diag(solve(I)))[2], sqrt(diag(solve(I)))[3], -o$value)
# two groups, log dose, probit: the relative potency and the test for equal slopes
groups <- data.frame(x = log(c(beetle$x, beetle$x + 0.03)), r = rep(beetle$r, 2), n = rep(beetle$n, 2),
                     g = factor(rep(1:2, each = 8)))
f <- glm(cbind(r, n - r) ~ x + g, family = binomial(link = "probit"), data = groups,
         control = glm.control(epsilon = 1e-14))
b <- coef(f); V <- obsV(f)
fl <- fieller(-b[3], b[2], V[3, 3], -V[3, 2], V[2, 2])
show("two groups: b %.10g %.10g %.10g; potency 1 vs 2 %.10g fiducial %.10g %.10g", b[1], b[2], b[3],
     exp(-b[3] / b[2]), exp(fl[1]), exp(fl[2]))
nllx <- function(t) {
  eta <- t[1] + t[2] * groups$x + t[3] * (groups$g == 2) + t[4] * (groups$g == 2) * groups$x
  P <- pnorm(eta)
  -sum(groups$r * log(P) + (groups$n - groups$r) * log(1 - P))
}
t0 <- c(b[1], b[2], b[3], 0)
h <- 1e-6
grad <- sapply(1:4, function(k) { e <- rep(0, 4); e[k] <- h; (nllx(t0 + e) - nllx(t0 - e)) / (2 * h) })
H <- optimHess(t0, nllx)
show("equal slopes: chi-square %.6g", drop(t(grad) %*% solve(H) %*% grad))
# R's esoph as grouped data: alcohol group (1-4) as the stress, age group (1-6) as the factor,
# cases and controls as successes and failures (tests/sessions/data/probit_esoph.dat)
e <- esoph
e$age <- as.integer(e$agegp); e$alc <- as.integer(e$alcgp)
write.table(e[, c("alc", "age", "ncases", "ncontrols")], "probit_esoph.dat", row.names = FALSE,
            col.names = FALSE)
for (lk in c("probit", "logit", "cloglog")) {
  f <- glm(cbind(ncases, ncontrols) ~ alc + factor(age), family = binomial(link = lk), data = e,
           control = glm.control(epsilon = 1e-14, maxit = 100))
  p <- fitted(f)
  show("esoph %s: loglik %.8g", lk, sum(e$ncases * log(p) + e$ncontrols * log(1 - p)))
  print(cbind(coef = coef(f), se = sqrt(diag(obsV(f)))), digits = 10)
  nlle <- function(t) {
    eta <- model.matrix(~ alc + factor(age) + factor(age):alc, data = e) %*% t
    P <- cdf[[lk]](drop(eta))
    -sum(e$ncases * log(P) + e$ncontrols * log(1 - P))
  }
  t0 <- c(coef(f), rep(0, 5))
  grad <- sapply(seq_along(t0), function(k) { d <- rep(0, length(t0)); d[k] <- 1e-6
    (nlle(t0 + d) - nlle(t0 - d)) / 2e-6 })
  show("  equal slopes: chi-square %.6g", drop(t(grad) %*% solve(optimHess(t0, nlle)) %*% grad))
}
# relative potencies of the age groups under a log10 stress (LGNT), probit
f <- glm(cbind(ncases, ncontrols) ~ log10(alc) + factor(age), family = binomial(link = "probit"),
         data = e, control = glm.control(epsilon = 1e-14, maxit = 100))
b <- coef(f); V <- obsV(f)
eff <- function(i) if (i == 1) 0 else b[i + 1]
for (ij in list(c(1, 2), c(2, 3), c(5, 6))) {
  i <- ij[1]; j <- ij[2]
  vi <- if (i == 1) 0 else V[i + 1, i + 1]; cij <- if (i == 1) 0 else V[i + 1, j + 1]
  ci <- if (i == 1) 0 else V[i + 1, 2]
  num <- eff(i) - eff(j)
  fl <- fieller(num, b[2], vi + V[j + 1, j + 1] - 2 * cij, ci - V[j + 1, 2], V[2, 2])
  show("esoph potency %d vs %d: %.8g fiducial %.8g %.8g", i, j, 10^(num / b[2]), 10^fl[1], 10^fl[2])
}
# the Wald test of the age groups (5 degrees of freedom), probit on alc
f <- glm(cbind(ncases, ncontrols) ~ alc + factor(age), family = binomial(link = "probit"), data = e,
         control = glm.control(epsilon = 1e-14, maxit = 100))
k <- 3:7
show("esoph age groups: Wald chi-square %.8g", drop(t(coef(f)[k]) %*% solve(obsV(f)[k, k]) %*% coef(f)[k]))
# Pearson and deviance residuals of the beetle data (probit)
f <- glm(cbind(r, n - r) ~ x, family = binomial(link = "probit"), data = beetle,
         control = glm.control(epsilon = 1e-14))
print(cbind(pearson = residuals(f, "pearson"), deviance = residuals(f, "deviance"), fitted = fitted(f)),
      digits = 10)
