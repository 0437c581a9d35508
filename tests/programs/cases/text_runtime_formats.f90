program runtime_formats
  implicit none
  character(len=10) :: spec
  character(len=12) :: fmts(3)
  character(len=30) :: long
  integer :: i, w
  real :: x
  x = 3.14159
  spec = 'F8.3'
  write(*, '(' // trim(spec) // ')') x
  fmts = (/ '(I5)        ', '(2I3,"|")   ', '(A,"!")     ' /)
  write(*, fmts(1)) 42
  write(*, fmts(2)) 1, 2, 3, 4
  write(*, fmts(3)) 'done'
  long = '(3(F6.2,1X))trailing text'
  write(*, long(1:12)) x, 2*x, 3*x
  write(*, long) x, x
  do w = 3, 6
    write(*, make_fmt(w)) (i, i = 1, w)
  end do
  write(*, '(' // repeat('I2,', 3) // 'I2)') 1, 2, 3, 4
  long = '   17'
  read(long, '(I' // achar(48 + 5) // ')') i
  write(*, '(I0)') i
contains
  function make_fmt(n) result(f)
    integer, intent(in) :: n
    character(len=20) :: f
    write(f, '("(",I0,"I",I0,")")') n, n
  end function
end program runtime_formats
