CALL F(X)
CALLSUB(A, 'AB', 2)
10 X = A**B + C*D - E/F
S = T // 'Z'
L = A /= B
L = A <= B
L = A >= B
L = A == B
L = A < B .OR. A > B
A* *B = 1
L = A .or. B .AND. .NOT. C .MYOP. D
L = .TRUE.
X = 1 .EQ. 2
CONTINUE
GOTO 10
RETURN
STOP 1
END
