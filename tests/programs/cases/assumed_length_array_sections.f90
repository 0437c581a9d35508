! Sections, vector subscripts and substrings of explicit-shape and
! assumed-size arrays of assumed length.
subroutine show(d)
  character(len=*) d(2)
  print '(a,i2,1x,2a)', 'show', len(d), d
end subroutine

subroutine one(c)
  character(len=*) c(3)
  integer :: v(2) = (/3,1/)
  print '(3a)', c(1:2)
  print '(2a)', c(v)
  print '(2a)', c(1:3:2)
  print '(3a)', c(3:1:-1)
  print '(2a)', c(1:2)(2:3)
  print '(i2)', size(c(2:3))
  call show(c(2:3))
  c(2:3) = c(1:2)
  print '(3a)', c
  c(v) = c(2:3)
  print '(3a)', c
  c(v)(2:2) = '#'
  print '(3a)', c
  c(3:1:-2) = (/'x','y'/)
  print '(3a)', c
  c(1:2)(2:2) = '*'
  print '(3a)', c
end subroutine

subroutine star(c, n)
  character*(*) c(*)
  integer n
  print '(4a)', c(1:n)
  print '(2a)', c(n:1:-3)
  c(2:n) = c(1:n-1)
  print '(4a)', c(1:n)
end subroutine

subroutine two(c)
  character(len=*) c(2,2)
  integer i
  print '(2a)', c(1,:)
  print '(2a)', c(:,2)
  print '(2a)', c(2:1:-1,1)
  print '(2a)', (c(i,i)(1:1), i = 1, 2)
  c(:,1) = c(:,2)
  print '(4a)', c
end subroutine

subroutine grid(c, n)
  character*(*) c(2,*)
  integer n
  integer :: v(2) = (/2,1/)
  print '(3a)', c(1,1:n)
  print '(2a)', c(2,n:1:-2)
  print '(2a)', c(v,2)
  print '(3a)', c(2,:n)(2:2)
  c(1,2:n) = c(1,1:n-1)
  c(v,1) = c(:,3)
  c(v,2)(2:2) = '*'
  print '(6a)', c(:,1:n)
end subroutine

program assumed_length_array_sections
  character(len=4) :: w(3) = (/'ab  ','cd  ','ef  '/)
  character(len=3) :: z(4) = (/'p1 ','p2 ','p3 ','p4 '/)
  character(len=2) :: m(2,2)
  character(len=2) :: g(2,3) = reshape((/'a1','b1','a2','b2','a3','b3'/), (/2,3/))
  m = reshape((/'aa','bb','cc','dd'/), (/2,2/))
  call one(w)
  call star(z, 4)
  call two(m)
  call grid(g, 3)
end program
