# The values doe_custom_mixture_blocks.out is checked against: a custom mixture design whose blocks
# are the column Day (C5), analysed with the blocks in the quadratic Scheffe model. Blocks are
# coded +1 / -1 (day 1 / day 2), so the block coefficient is the sum-to-zero one.
d <- data.frame(
  Water = c(0.2, 0.5, 0.1, 0.3, 0.4, 0.2, 0.6, 0.3, 0.25, 0.45),
  Oil   = c(0.3, 0.25, 0.6, 0.3, 0.3, 0.5, 0.2, 0.4, 0.35, 0.2),
  Salt  = c(0.5, 0.25, 0.3, 0.4, 0.3, 0.3, 0.2, 0.3, 0.4, 0.35),
  Taste = c(5.1, 6.3, 4.2, 5.6, 5.9, 4.8, 6.6, 5.4, 5.0, 6.1),
  Day   = factor(c(1, 1, 1, 1, 1, 2, 2, 2, 2, 2)))
options(contrasts = c("contr.sum", "contr.poly"))
# The mixture terms carry the intercept; the block column is coded +1 / -1.
m2 <- lm(Taste ~ 0 + I(ifelse(Day == "1", 1, -1)) + Water + Oil + Salt + Water:Oil + Water:Salt + Oil:Salt, data = d)
print(coef(summary(m2)))
print(summary(m2)$sigma)            # S
print(sum(residuals(m2)^2))         # residual SS, 3 df
print(sum(residuals(lm(Taste ~ 0 + Water + Oil + Salt + Water:Oil + Water:Salt + Oil:Salt, data = d))^2) -
      sum(residuals(m2)^2))         # adjusted SS of the blocks
