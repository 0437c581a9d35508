! FORALL assignments of derived-type and CHARACTER elements whose sides
! overlap: the values go through a temporary of blocks, a masked one too.
program p
  type pt
    integer x
    real y
  end type
  type(pt) u(4)
  character(3) s(4)
  integer i
  do i = 1, 4
    u(i) = pt(i, 0.5 * i)
  end do
  s = (/ 'ab ', 'cd ', 'ef ', 'gh ' /)
  forall (i = 2:4) u(i) = u(i-1)
  print '(4(i3, f6.2))', u
  forall (i = 1:3) s(i) = s(i+1)
  print '(4a4)', s
  forall (i = 1:4, u(i)%x > 1) u(i) = pt(u(5-i)%x * 10, u(i)%y)
  print '(4(i3, f6.2))', u
end
