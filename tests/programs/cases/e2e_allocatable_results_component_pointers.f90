module am
  implicit none
  type part
    real :: m
    real :: x(2)
    integer :: tag
  end type part
contains
  function evens(n) result(r)
    integer, intent(in) :: n
    integer, allocatable :: r(:)
    integer :: i
    allocate(r(n/2))
    r = (/ (2*i, i = 1, n/2) /)
  end function evens
  subroutine grow(a, extra)
    real, allocatable, intent(inout) :: a(:)
    integer, intent(in) :: extra
    real, allocatable :: t(:)
    integer :: n
    n = 0
    if (allocated(a)) n = size(a)
    allocate(t(n + extra))
    if (n > 0) t(1:n) = a
    t(n+1:) = -1.0
    if (allocated(a)) deallocate(a)
    allocate(a(lbound(t,1):ubound(t,1)))
    a = t
  end subroutine grow
  subroutine fresh(a)
    real, allocatable, intent(out) :: a(:,:)
    if (allocated(a)) stop 'not released'
    allocate(a(2, 3))
    a = 7.0
  end subroutine fresh
  subroutine bump(v)
    real, intent(inout) :: v(:)
    v = v + 100.0
  end subroutine bump
  function heaviest(ps) result(p)
    type(part), intent(in), target :: ps(:)
    type(part), pointer :: p
    p => ps(maxloc(ps%m, dim=1))
  end function heaviest
end module am
program a1
  use am
  implicit none
  real, allocatable :: a(:), b(:,:)
  type(part), target :: ps(5)
  real, pointer :: xs(:), ms(:)
  integer, pointer :: tags(:)
  type(part), pointer :: hp
  integer :: i
  integer(1) :: i1
  integer(2) :: i2
  logical(1) :: l1
  complex(8) :: z
  real(16) :: q
  write(*,'(10i4)') evens(9)
  write(*,'(i4)') size(evens(7))
  write(*,'(a,i4)') 'sum', sum(evens(10)) + size(evens(4))
  call grow(a, 3)
  a(2) = 5.0
  call grow(a, 2)
  write(*,'(5f6.1)') a
  allocate(b(5, 5))
  call fresh(b)
  write(*,'(2i3,f5.1)') shape(b), sum(b) / size(b)
  ps = (/ (part(real(mod(i * 7, 5)), (/ real(i), -real(i) /), i * 11), i = 1, 5) /)
  xs => ps%x(2)
  ms => ps%m
  tags => ps%tag
  write(*,'(5f6.1)') xs
  call bump(xs)
  call bump(ms(2:5:3))
  write(*,'(5f7.1)') ps%x(2)
  write(*,'(5f7.1)') ps%m
  tags = tags(5:1:-1)
  write(*,'(5i4)') ps%tag
  hp => heaviest(ps)
  write(*,'(a,i4,f7.1)') 'heaviest', hp%tag, hp%m
  i1 = 100
  i1 = i1 + 27_1
  i2 = -32767_2 - 1_2
  l1 = i1 > 126
  write(*,'(i5,i8,l3,i3,i3)') i1, i2, l1, kind(i1), kind(l1)
  write(*,'(b8.8,1x,z4.4)') i1, i2
  z = exp((0.0d0, 1.0d0) * acos(-1.0d0))
  write(*,'(2f10.6,f10.6)') z, abs(log((0.0d0, 2.0d0)))
  write(*,'(2f10.6)') cmplx(1.0, 2.0, kind=8) * (0.5d0, -1.0d0)
  q = sqrt(2.0q0)
  write(*,'(f36.32)') q
  write(*,'(f36.30)') exp(1.0q0)
  write(*,'(es40.32)') log(10.0q0)
end program a1
