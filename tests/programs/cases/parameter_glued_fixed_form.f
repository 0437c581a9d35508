C     Fixed form PARAMETER without parentheses and without a blank: the
C     named constant before the first executable statement (labelled too,
C     and in each unit), an assignment after it, in a logical IF, and to a
C     name already known.
      PROGRAM PGF
      IMPLICIT DOUBLE PRECISION (D)
      INTEGER F, PARAMETERS
      PARAMETERN = 3
   10 PARAMETERNN = N * 2
      PARAMETERDPI = 3.25D0
      INTEGER A(NN)
      DATA A /6*1/
      PARAMETERX = 1.5
      PARAMETERS = 9
      CALL S(A)
      PRINT *, N, NN, SIZE(A), X, PARAMETERS
      PRINT 20, DPI
   20 FORMAT (F6.3)
      PRINT *, F(2)
      END
      SUBROUTINE S(A)
      INTEGER A(*)
      PARAMETERK = 4
      A(1) = K
      PARAMETERM = 7
      IF (A(1) .GT. 0) PARAMETERJ = 8
      PRINT *, A(1), PARAMETERM, PARAMETERJ
      END
      INTEGER FUNCTION F(I)
      PARAMETERJ = 10
      F = I + J
      END
