! A statement inside a WHERE or FORALL construct is no branch target:
! each branch to one (forward, backward, to an ELSEWHERE part, to END
! WHERE or END FORALL, from a computed GO TO) is refused with 1025, and
! a DO loop cannot end on one (1131). The WHERE and FORALL statements
! and construct statements themselves stay branch targets.
program goto_into_where_forall
  integer :: a(3), i, k
  a = 1
  k = 0
  if (k == 0) go to 10
  where (a > 0)
10  a = 2
  end where
  where (a > 1)
    a = 3
  elsewhere
20  a = 4
  end where
  if (k == 1) go to 20
  if (k == 2) go to 30
  where (a > 2)
    a = 5
30 end where
  go to (40, 50) k
  forall (i = 1:3)
40  a(i) = i
50 end forall
  if (k == 3) go to 60
60 where (a > 4) a = 6
  if (k == 4) go to 70
70 forall (i = 1:3) a(i) = -a(i)
  if (k == 5) go to 80
80 forall (i = 1:2)
    a(i) = 0
  end forall
  do 90 i = 1, 2
    where (a > 0)
90    a = a + 1
    end where
  print *, a
end program
