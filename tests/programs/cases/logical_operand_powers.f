C     LOGICAL(4) operands of ** are computed as integers (with a warning),
C     as they are in the other arithmetic operations.
      PROGRAM LPOWER
      LOGICAL T, F
      T = .TRUE.
      F = .FALSE.
      I = 3
      X = 2.0
      D = 2.5D0
      WRITE(6,'(1X,6I4)') T ** 2, F ** 3, I ** T, I ** F, T ** T, F ** T
      WRITE(6,'(1X,2F8.3)') X ** T, D ** F
      END
