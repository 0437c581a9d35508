      X = 1.5E-3 + 1.D0 + .5 + 1.5e+2_8 + 1.E5
      CALL F(1., 2)
      X = 1.5Q0
      Y = A* *B
      Y = A*=B
      Y = X(1: :2) // S(:N)
      L = A .NE. B .OR. .NOT. L .EQV. .FALSE.
      L = A .ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEF. B
      L = A .ABCDEFGHIJKLMNOPQRSTUVWXYZABCDE. B
      ABCDEFGHIJKLMNOPQRSTUVWXYZABCDE = 1
      ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEF = 1
      P => Q
      X = A(I)%B + O'17' + O'19'
      END
