# Reference values of tests/sessions/probit_textbook.ksx (run from the folder tests/sessions/data):
# PROBIT with a slope per group on MASS's budworm data (sex 1 male, 2 female; log2 dose 0-5; 20
# moths a dose) and with a set natural response rate on MASS::menarche. Standard errors come from
# the observed information (the negative Hessian of the log-likelihood at the estimates).
library(MASS)
show <- function(...) cat(sprintf(...), "\n")
z <- qnorm(0.975)
fieller <- function(num, den, vn, c, vd) {
  e <- num * den - z^2 * c; g <- den^2 - z^2 * vd; D <- e^2 - (num^2 - z^2 * vn) * g
  if (D < 0 || g < 0) return(c(NA, NA))
  c((e - sqrt(D)) / g, (e + sqrt(D)) / g)
}
bw <- read.table("probit_budworm.dat", col.names = c("sex", "dead", "n", "ldose"))
bw$female <- as.numeric(bw$sex == 2)
X <- cbind(1, bw$ldose, bw$female, bw$female * bw$ldose)
nll <- function(t) {
  P <- pnorm(drop(X %*% t))
  -sum(bw$dead * log(P) + (bw$n - bw$dead) * log(1 - P))
}
f <- glm(cbind(dead, n - dead) ~ ldose * factor(sex), family = binomial("probit"), data = bw,
         control = glm.control(epsilon = 1e-14))
b <- coef(f)
V <- solve(optimHess(b, nll))
show("budworm, a slope per sex: b %.8g %.8g %.8g %.8g loglik %.8g", b[1], b[2], b[3], b[4], -nll(b))
show("  se (observed) %.8g %.8g %.8g %.8g", sqrt(V[1, 1]), sqrt(V[2, 2]), sqrt(V[3, 3]), sqrt(V[4, 4]))
for (g in 1:2) {
  ca <- c(1, 0, g == 2, 0); cb <- c(0, 1, 0, g == 2)
  a <- sum(ca * b); beta <- sum(cb * b)
  va <- drop(t(ca) %*% V %*% ca); vb <- drop(t(cb) %*% V %*% cb); k <- -drop(t(ca) %*% V %*% cb)
  show("  sex %d: intercept %.8g slope %.8g; tolerance location %.8g scale %.8g", g, a, beta, -a / beta,
       1 / beta)
  for (p in c(0.1, 0.5, 0.9)) {
    num <- qnorm(p) - a
    x <- num / beta
    se <- sqrt((va + 2 * x * (-k) + x^2 * vb)) / abs(beta)
    fl <- fieller(num, beta, va, k, vb)
    show("    p %.2f: %.8g se %.8g fiducial %.8g %.8g", p, x, se, fl[1], fl[2])
  }
}
# the score test for equal slopes at the fit of one common slope, observed information
f0 <- glm(cbind(dead, n - dead) ~ ldose + factor(sex), family = binomial("probit"), data = bw,
          control = glm.control(epsilon = 1e-14))
t0 <- c(coef(f0), 0)
grad <- sapply(1:4, function(k) { e <- rep(0, 4); e[k] <- 1e-6; (nll(t0 + e) - nll(t0 - e)) / 2e-6 })
show("  equal slopes: chi-square %.6g", drop(t(grad) %*% solve(optimHess(t0, nll)) %*% grad))
# menarche (age, total, menarche), probit on age, natural response rate set to 0.02
m <- read.table("probit_menarche.dat", col.names = c("age", "n", "r"))
nllm <- function(t) {
  P <- 0.02 + 0.98 * pnorm(t[1] + t[2] * m$age)
  -sum(m$r * log(P) + (m$n - m$r) * log(1 - P))
}
o <- optim(c(-10, 0.8), nllm, method = "BFGS", control = list(reltol = 1e-16, maxit = 10000))
H <- optimHess(o$par, nllm)
eta <- o$par[1] + o$par[2] * m$age; P <- 0.02 + 0.98 * pnorm(eta)
D <- cbind(0.98 * dnorm(eta), 0.98 * dnorm(eta) * m$age)
I <- t(D) %*% (D * m$n / (P * (1 - P)))
show("menarche, C = 0.02: b %.8g %.8g loglik %.8g", o$par[1], o$par[2], -o$value)
show("  se observed %.8g %.8g; expected %.8g %.8g", sqrt(diag(solve(H)))[1], sqrt(diag(solve(H)))[2],
     sqrt(diag(solve(I)))[1], sqrt(diag(solve(I)))[2])
