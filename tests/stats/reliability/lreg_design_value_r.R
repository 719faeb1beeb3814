# LREG with an Arrhenius variable (the relation-plot data of life_probability_plot_test.cpp): the
# Weibull percentiles at the design value 100 degrees, which the fitted-model plot's design line shows.
library(survival)
time <- c(1200, 1450, 980, 1710, 1300, 620, 540, 800, 710, 690, 210, 330, 260, 190, 305)
temp <- rep(c(150, 175, 200), each = 5)
arr <- 11604.83 / (temp + 273.16)
fit <- survreg(Surv(time) ~ arr, dist = "weibull")
mu <- sum(coef(fit) * c(1, 11604.83 / (100 + 273.16)))
p <- c(0.01, 0.5, 0.99)
print(format(exp(mu + fit$scale * log(-log(1 - p))), digits = 12))

# AFPP's ONEC and ALLC: the 95% limits of those percentiles (normal on the log scale, the
# variance of mu + sigma w_p by the delta method, sigma's covariances from survreg's log(scale))
V <- vcov(fit)
s <- fit$scale
J <- diag(c(1, 1, s)) # d(b0, b1, sigma) / d(b0, b1, log sigma)
Vs <- J %*% V %*% t(J)
x <- c(1, 11604.83 / (100 + 273.16))
for (q in p) {
  w <- log(-log(1 - q))
  g <- c(x, w)
  yp <- mu + s * w
  se <- sqrt(drop(t(g) %*% Vs %*% g))
  cat(sprintf("{%.2f, %.8f, %.8f},\n", q, exp(yp - qnorm(0.975) * se), exp(yp + qnorm(0.975) * se)))
}

# LREG C1 = C3; ARRH; AIPP; CI.: the Weibull fitted to the five times at 200 degrees alone and
# the 95% limits of its percentiles (life_probability_plot_test.cpp, the individual fits with CI)
t200 <- c(210, 330, 260, 190, 305)
f200 <- survreg(Surv(t200, rep(1, 5)) ~ 1, dist = "weibull")
for (p in c(0.01, 0.5, 0.99)) {
  w <- log(-log(1 - p))
  lp <- coef(f200)[1] + w * f200$scale
  J <- c(1, w * f200$scale)
  se <- sqrt(c(t(J) %*% vcov(f200) %*% J))
  cat(sprintf("{%.2f, %.8f, %.8f},\n", p, exp(lp - qnorm(0.975) * se), exp(lp + qnorm(0.975) * se)))
}
