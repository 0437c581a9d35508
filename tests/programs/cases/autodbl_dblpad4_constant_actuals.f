C     Under -Cp4 (DBLPAD4) REAL literals are made REAL(8) by the DOUBLE
C     switch, as REAL entities are; a literal actual, signed, in
C     parentheses or folded from such literals (2*1.5), keeps that kind
C     and is not widened again to REAL(16) to meet a REAL dummy, while a
C     D-exponent literal widens with the DOUBLE PRECISION dummy it meets.
C     A named constant actual passes its value as a literal would: the
C     INTEGER ones widened to the padded INTEGER(8) dummies.
      PROGRAM DBLP4
      REAL Y, HALF
      COMPLEX CZ, CHALF
      DOUBLE PRECISION Z, PD
      PARAMETER (NX = 4, NY = -3, PC = 0.1, PD = 2.5D0)
      Y = 0.1
      Z = 0.1D0
      CALL SHOW(0.1D0, Z, 0.1, Y)
      CALL SHOW(2.5D0, -Z, (2.5), -0.75)
      CALL SHOW(-(2.5D0), 1.0D0, 2*1.5, -(0.5))
      WRITE (6, 10) HALF(3.0), HALF(-1.5), HALF(Y)
      WRITE (6, 10) HALF((2.5)), HALF(2*1.5), HALF(-(0.5))
      CALL COUNTS(NX, NY, 7, PC, PD)
      CALL COUNTS(-NX, (NY), 2*NX, -PC, -PD)
      WRITE (6, 10) HALF(PC), HALF(-PC), HALF(2*PC)
      CZ = CHALF((1.0, -2.0))
      WRITE (6, 10) CZ
      CZ = CHALF(-(1.0, -2.0))
      WRITE (6, 10) CZ
   10 FORMAT (1X, 3F20.15)
      END
      SUBROUTINE SHOW(A, B, C, D)
      DOUBLE PRECISION A, B
      REAL C, D
      WRITE (6, 10) KIND(A), KIND(B), KIND(C), KIND(D)
      WRITE (6, 11) A, B, C, D
   10 FORMAT (1X, 4I3)
   11 FORMAT (1X, 4F19.15)
      END
      REAL FUNCTION HALF(X)
      REAL X
      HALF = X / 2
      END
      COMPLEX FUNCTION CHALF(Z)
      COMPLEX Z
      CHALF = Z / 2
      END
      SUBROUTINE COUNTS(I, J, K, X, D)
      DOUBLE PRECISION D
      WRITE (6, 10) I, J, K, KIND(I), KIND(X), KIND(D)
      WRITE (6, 11) X, D
   10 FORMAT (1X, 6I4)
   11 FORMAT (1X, 2F19.15)
      END
