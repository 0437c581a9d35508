! Vector subscripts in I/O lists beyond plain arrays: components (of a
! scalar, of an array element, nested, behind a POINTER), arrays of
! structures and their components, COMPLEX, CHARACTER (substrings and
! assumed lengths too), POINTER, ALLOCATABLE and assumed-shape arrays; in
! PRINT, formatted WRITE, READ from standard input and from an internal
! file, and unformatted WRITE and READ.
module io_vector_types
  implicit none
  type g_t
    integer :: n
    real :: u(4, 2)
    character(4) :: c(3)
  end type
  type h_t
    integer :: k
    type(g_t) :: g
    type(g_t), pointer :: p
    real, pointer :: w(:)
  end type
  type k_t
    integer :: i
    real :: x
    character(4) :: c
  end type
contains
  subroutine show(x, v, q)
    type(g_t) :: x
    integer :: v(:)
    real, pointer :: q(:)
    write (*, '(4F6.1)') x%u(v + 1, 2), x%u(4, v)
    write (*, '(4F6.1)') q(v), q(v(1):v(2):-1)
    read (*, *) q(v)
  end subroutine
  subroutine texts(c, v)
    character(*) :: c(:)
    integer :: v(:)
    write (*, '(4(A,"|"))') c(v), c(v)(2:3)
    read (*, '(2A)') c(v)(1:2)
  end subroutine
end module

program io_vector_subscript_items
  use io_vector_types
  implicit none
  type(g_t), target :: g, t(3)
  type(g_t) :: g2
  type(h_t) :: h
  type(k_t) :: s(3)
  integer :: cols(2) = (/3, 1/), two(2) = (/2, 1/), idx(3) = (/4, 2, 1/), i, k
  integer(2) :: hc(3) = (/2_2, 3_2, 1_2/)
  real :: a(5), c(5)
  real, target :: r(6)
  real, pointer :: q(:)
  real, allocatable :: al(:, :)
  complex :: z(4)
  character(20) :: line
  character(5) :: cs(3)

  g%n = 0
  g%u = reshape((/(real(i), i = 1, 8)/), (/4, 2/))
  g%c(1) = 'abc'; g%c(2) = 'def'; g%c(3) = 'ghi'
  do k = 1, 3
    t(k)%n = 100 * k
    t(k)%u = reshape((/(real(i + 10 * k), i = 1, 8)/), (/4, 2/))
    s(k)%i = k; s(k)%x = k * 1.5; s(k)%c = achar(64 + k) // achar(96 + k)
  end do
  h%k = 0
  h%g = g
  h%p => t(1)
  r = (/(real(i * 10), i = 1, 6)/)
  h%w => r
  a = (/(real(i), i = 1, 5)/)
  z = (/(cmplx(i, -i), i = 1, 4)/)
  allocate (al(3, 2))
  al = reshape((/(real(i), i = 1, 6)/), (/3, 2/))

  ! Output: list-directed and formatted, a vector in either dimension.
  print *, g%u(cols, 1)
  print *, t(2)%u(cols, 1), t(cols)%n
  write (*, 10) a(idx)
  write (*, 10) g%u(2, two), t(2)%u(2, (/2, 1/))
  write (*, 10) g%u(cols, 1:2)
  write (*, 10) g%u(cols + 1, 2), g%u(hc, 1)
  write (*, 10) h%g%u(cols, 2), h%p%u(cols, 2), h%w(cols)
  write (*, '(2F6.1)') t(cols)%u(2, 1)
  write (*, '(3A4)') g%c(hc)
  write (*, 10) (t(k)%u(cols, 1), k = 1, 2)
  write (*, '(I3,F6.1,1X,A)') s(cols)
  write (*, 10) z(cols), al(cols, 2), al(2, two)
  q => r(2:6:2)
  call show(t(3), two, q)
  write (*, 10) r
  cs(1) = 'abcde'; cs(2) = 'fghij'; cs(3) = 'klmno'
  i = 2; k = 4
  write (*, '(6(A,"|"))') cs(cols)(2:3), cs(cols)(i:k), g%c(hc)(2:)
  call texts(cs, cols)
  write (*, '(3(A,"|"))') cs

  ! Input from standard input and from internal files.
  read (*, *) g%u(cols, 2)
  write (*, 10) g%u
  read (*, 10) a(hc)
  write (*, 10) a
  line = '7.5 8.5'
  read (line, *) g%u(2, two)
  write (*, 10) g%u
  line = '1.25 2.5 3.75'
  read (line, *) a(idx)
  write (*, 10) a
  line = ' 7 2.5 XY'
  read (line, '(I2,F4.1,1X,A)') s(cols(1:1))
  write (*, '(I3,F6.1,1X,A)') s
  read (*, *) z(cols)
  write (*, 10) z

  ! Unformatted, to a scratch file and back.
  open (10, status='scratch', form='unformatted')
  write (10) g%u(cols, 1), a(hc), t(3)%u(4, two)
  rewind 10
  g2%u = 0
  c = 0
  read (10) g2%u(cols, 2), c(hc), h%w(idx(1:2))
  close (10)
  write (*, 10) g2%u, c, r
10 format (8F6.1)
end program
