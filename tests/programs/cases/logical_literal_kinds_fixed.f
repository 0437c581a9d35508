C     Kinds of literal constants in fixed form, blanks inside the token.
      PROGRAM LKFIX
      INTEGER LK
      PARAMETER (LK = 4)
      LOGICAL*1 A
      LOGICAL B, C
      REAL*8 X
      INTEGER*2 I
      A = .TRUE._1
      B = .FALSE._LK .OR. . TRUE . _ 4
      C = .FALSE. _ LK
      X = 1.5 _8
      I = 12 _ 2
      WRITE (*, '(3L2,F5.1,I3,2I2)') A, B, C, X, I, KIND(X), KIND(I)
      END
