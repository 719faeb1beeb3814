# Reference values of PROBIT's distributions on a logarithmic stress scale
# (tests/sessions/probit_log_distributions.ksx) from R: the loglogistic, Weibull and base-10
# lognormal fits are glm's logit, complementary log-log and probit links on log(dose) or
# log10(dose); percentiles with Finney's fiducial limits, back-transformed; covariances from the
# observed information, as in probit_analysis_r.R.
beetle <- data.frame(x = c(1.6907, 1.7242, 1.7552, 1.7842, 1.8113, 1.8369, 1.8610, 1.8839),
                     r = c(6, 13, 18, 28, 52, 53, 61, 60), n = c(59, 60, 62, 56, 63, 59, 62, 60))
z <- qnorm(0.975)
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
quant <- list(probit = qnorm, logit = qlogis, cloglog = function(p) log(-log(1 - p)))
cdf <- list(probit = pnorm, logit = plogis, cloglog = function(e) 1 - exp(-exp(e)))
for (c in list(list("LLOGISTIC", "logit", log), list("WEIBULL", "cloglog", log), list("LGNT", "probit", log10))) {
  lk <- c[[2]]; tr <- c[[3]]
  d <- beetle; d$t <- tr(d$x)
  f <- glm(cbind(r, n - r) ~ t, family = binomial(link = lk), data = d, control = glm.control(epsilon = 1e-14))
  b <- coef(f); V <- obsV(f)
  p <- cdf[[lk]](b[1] + b[2] * d$t)
  ll <- sum(d$r * log(p) + (d$n - d$r) * log(1 - p))
  show("%s: b %.10g %.10g se %.10g %.10g loglik %.10g", c[[1]], b[1], b[2], sqrt(V[1, 1]), sqrt(V[2, 2]), ll)
  inv <- if (identical(tr, log)) exp else function(u) 10^u
  for (pp in c(0.1, 0.5, 0.9)) {
    num <- quant[[lk]](pp) - b[1]
    fl <- fieller(num, b[2], V[1, 1], -V[1, 2], V[2, 2])
    show("  p %.2f: %.10g fiducial %.10g %.10g", pp, inv(num / b[2]), inv(fl[1]), inv(fl[2]))
  }
}
