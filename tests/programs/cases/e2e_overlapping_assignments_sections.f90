program ov
  implicit none
  type pr
    integer :: k
    character(len=4) :: c
  end type pr
  character(len=10) :: s
  character(len=5) :: w(5)
  integer :: a(8), i, j, m(4, 4)
  type(pr) :: ps(6)
  integer, pointer :: p(:), q(:)
  integer, target :: t(10)
  s = 'abcdefghij'
  s(3:9) = s(1:7)
  write(*,'(a)') s
  s = 'abcdefghij'
  s(1:7) = s(4:10)
  write(*,'(a)') s
  w = (/ 'one  ', 'two  ', 'three', 'four ', 'five ' /)
  w(2:5) = w(1:4)
  write(*,'(5(a,"|"))') w
  w(:)(2:5) = w(:)(1:4)
  write(*,'(5(a,"|"))') w
  w(5:1:-1) = w
  write(*,'(5(a,"|"))') w
  w = w(:)(3:3) // w(:)(1:4)
  write(*,'(5(a,"|"))') w
  a = (/ (i, i = 1, 8) /)
  where (mod(a, 2) == 0) a(8:1:-1) = a * 10
  write(*,'(8i4)') a
  a = (/ (i, i = 1, 8) /)
  a(a(1:4)) = a(5:8) + a(1:4)
  write(*,'(8i4)') a
  a((/ 8, 6, 4, 2 /)) = a(1:7:2)
  write(*,'(8i4)') a
  ps = (/ (pr(i, achar(64 + i) // "xyz"), i = 1, 6) /)
  ps(2:6) = ps(1:5)
  write(*,'(6(i2,a5))') ps
  ps(1:5)%c(2:3) = ps(2:6)%c(1:2)
  write(*,'(6(i2,a5))') ps
  m = reshape((/ (i, i = 1, 16) /), (/ 4, 4 /))
  m = transpose(m)
  write(*,'(4i4)') m
  m(2:4, :) = m(1:3, :) + m(2:4, :)
  write(*,'(4i4)') m
  forall (i = 1:4, j = 1:4, i > j) m(i, j) = m(j, i)
  write(*,'(4i4)') m
  t = (/ (i, i = 1, 10) /)
  p => t(1:8)
  q => t(3:10)
  q = p
  write(*,'(10i4)') t
  p => t(10:1:-1)
  t(1:5) = p(1:5)
  write(*,'(10i4)') t
end program ov
