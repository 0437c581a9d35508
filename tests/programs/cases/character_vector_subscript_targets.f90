! CHARACTER targets with vector subscripts whose source may overlap them:
! sections of the same array, scalars, concatenations, substrings, WHERE.
subroutine s(c, x)
  character(len=*) c(4), x
  integer :: v(3) = (/4,1,2/)
  logical :: m(3) = (/.true.,.false.,.true./)
  c(v) = c(1:3)
  print '(4a)', c
  c(v) = x
  print '(4a)', c
  c(v(1:2)) = c(2:3)(1:2) // '#'
  print '(4a)', c
  c(v)(1:1) = c(2:4)(2:2)
  print '(4a)', c
  c(v) = c(v(3:1:-1))
  print '(4a)', c
  c = (/'ab1','cd2','ef3','gh4'/)
  where (m) c(v) = c(1:3)
  print '(4a)', c
end subroutine

subroutine g(c)
  character*(*) c(2,*)
  integer :: v(2) = (/2,1/)
  c(v,1) = c(:,3)
  c(1,v+1) = c(2,1:2)
  print '(6a)', c(:,1:3)
end subroutine

subroutine f(c, x)
  character(len=2) c(3), x
  integer :: u(3) = (/3,1,2/)
  c(u) = c
  print '(3a)', c
  c(u(2:3)) = x(1:1) // c(1:2)
  print '(3a)', c
end subroutine

program vector_subscript_targets
  character(len=3) :: w(4) = (/'ab1','cd2','ef3','gh4'/)
  character(len=2) :: z(2,3) = reshape((/'a1','b1','a2','b2','a3','b3'/), (/2,3/))
  character(len=3) :: y(3) = (/'x1 ','y2 ','z3 '/)
  character(len=2) :: e(3) = (/'p1','q2','r3'/)
  integer :: u(3) = (/3,1,2/)
  y(u) = y
  print '(3a)', y
  call s(w, y(2))
  call g(z)
  call f(e, 'k ')
end program
