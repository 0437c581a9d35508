C     Names the language level leaves out, declared INTRINSIC, are the
C     program's own external procedures: referenced (2002) and passed as
C     actual arguments (2212), the own functions are called.
      PROGRAM GATED
      INTRINSIC IIABS, ARCOS
      INTEGER*2 I, IIABS
      REAL ARCOS
      I = -3
      PRINT *, IIABS(I)
      CALL SHORT(IIABS)
      CALL WIDE(ARCOS)
      END
      INTEGER*2 FUNCTION IIABS(I)
      INTEGER*2 I
      IIABS = 100 + I
      END
      REAL FUNCTION ARCOS(X)
      ARCOS = 2 * X
      END
      SUBROUTINE SHORT(F)
      INTEGER*2 F, K
      K = 7
      PRINT *, F(K)
      END
      SUBROUTINE WIDE(F)
      REAL F
      PRINT *, F(1.5)
      END
