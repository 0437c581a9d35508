C     A unit under IMPLICIT NONE with an untyped dummy procedure, after
C     other units.
      PROGRAM P
      EXTERNAL SHOW
      CALL APPLY(SHOW, 3)
      END
      SUBROUTINE APPLY(SUB, N)
      IMPLICIT NONE
      EXTERNAL SUB
      INTEGER N, I
      DOUBLE PRECISION W(105)
      DO 10 I = 1, N
        W(I) = I * 0.5D0
        CALL SUB(I, W(I))
   10 CONTINUE
      END
      SUBROUTINE SHOW(I, X)
      INTEGER I
      DOUBLE PRECISION X
      PRINT '(A, I2, F6.2)', ' SHOW', I, X
      END
