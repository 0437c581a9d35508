! Neighbouring array statements over shifted and overlapping sections:
! each sequence prints what the statements, run one after the other, give.
program array_fusion_shifts
  implicit none
  integer, parameter :: n = 10
  real :: a(n+2), b(n+2), c(n+2), d(n+2)
  real :: m(6,5), p(6,5)
  integer :: i, j, k(n+2)
  call reset
  ! a read of what the statement before wrote, in the same element
  a(2:n) = b(2:n) + 1.0
  c(1:n-1) = a(2:n)
  call show('same element', c)
  call reset
  ! a read of the element after the one just written (backwards is right)
  a(1:n-1) = b(1:n-1) * 2.0
  c(1:n-1) = a(2:n)
  call show('next element', c)
  call reset
  ! a read two elements ahead of the write
  a(2:n) = b(1:n-1)
  c(1:n-1) = a(3:n+1)
  call show('two ahead', c)
  call reset
  ! a read of the element before the one just written (forwards is right)
  a(2:n+1) = b(2:n+1) - 1.0
  c(2:n+1) = a(1:n)
  call show('element before', c)
  call reset
  ! ahead for one array and behind for another: no single order works
  a(1:n) = b(2:n+1) + c(1:n)
  b(1:n) = a(2:n+1) + 1.0
  call show('mixed a', a)
  call show('mixed b', b)
  call reset
  ! a write over what the first statement still reads further on
  a(1:n) = b(2:n+1)
  b(1:n) = 0.0
  call show('anti a', a)
  call show('anti b', b)
  call reset
  ! the second writes what the first read behind it
  a(2:n+1) = b(1:n)
  b(2:n+1) = a(2:n+1) * 3.0
  call show('behind a', a)
  call show('behind b', b)
  call reset
  ! three statements, each shifted against the one before
  a(1:n) = b(1:n) + 1.0
  c(1:n) = a(2:n+1) + a(1:n)
  d(1:n) = c(1:n) + a(3:n+2)
  call show('chain c', c)
  call show('chain d', d)
  call reset
  ! stride two: the odd elements never meet the even ones
  a(1:n:2) = 5.0
  c(1:n:2) = a(2:n+1:2)
  call show('strided', c)
  call reset
  ! a reversed section read after a forward write
  a(1:n) = b(1:n) + 0.5
  c(1:n) = a(n:1:-1)
  call show('reversed', c)
  call reset
  ! a scalar element read by the next statement
  a(1:n) = b(1:n) * 4.0
  c(1:n) = a(3) + b(1:n)
  call show('element', c)
  call reset
  ! rank two, shifted in the first and in the second dimension
  m = 1.0
  p = 0.0
  do i = 1, 5
    m(:, i) = m(:, i) * real(i)
  end do
  m(1:5, 1:4) = m(2:6, 1:4) + 1.0
  p(1:5, 1:4) = m(1:5, 2:5)
  call showm('rank two p', p)
  call showm('rank two m', m)
  m(2:6, 2:5) = p(1:5, 1:4) * 2.0
  p(2:6, 1:4) = m(1:5, 2:5) + m(2:6, 1:4)
  call showm('rank two q', p)
  ! integers
  k = (/(i, i = 1, n+2)/)
  k(2:n+1) = k(1:n) * 10
  k(1:n) = k(2:n+1) + k(3:n+2)
  print '(12i6)', k
  call offsets(3)
  call offsets(1)
  m = 0.0
  do i = 1, 5
    m(:, i) = (/(real(10*i + j), j = 1, 6)/)
  end do
  call dummy(m)
  call components
contains
  ! sections at a run-time offset, of constant length
  subroutine offsets(j)
    integer, intent(in) :: j
    real :: x(20), y(20)
    integer :: q
    x = (/(real(q), q = 1, 20)/)
    y = 0.0
    x(j:j+9) = x(j:j+9) * 2.0
    y(1:10) = x(j+1:j+10)
    x(j+1:j+10) = y(1:10) + 1.0
    y(2:11) = x(j:j+9)
    print '(a, i2, 20f6.1)', 'offsets', j, x
    print '(a, i2, 20f6.1)', 'offsets', j, y
  end subroutine offsets
  ! an assumed-shape dummy shifted against itself
  subroutine dummy(x)
    real, intent(inout) :: x(:,:)
    x(1:4, 1:3) = x(2:5, 1:3) + 0.5
    x(2:5, 1:3) = x(1:4, 1:3) - x(2:5, 2:4)
    print '(a, 30f6.1)', 'dummy', x
  end subroutine dummy
  ! components of one array of structures
  subroutine components
    type pt
      real :: x, y
    end type pt
    type(pt) :: t(8)
    integer :: q
    t%x = (/(real(q), q = 1, 8)/)
    t%y = 0.0
    t(1:7)%y = t(2:8)%x + 1.0
    t(2:8)%x = t(1:7)%y * 2.0
    print '(a, 16f6.1)', 'components', t
  end subroutine components
  subroutine reset
    integer :: j
    a = (/(real(j), j = 1, n+2)/)
    b = (/(real(2*j), j = 1, n+2)/)
    c = 0.0
    d = 0.0
  end subroutine reset
  subroutine show(title, x)
    character(*), intent(in) :: title
    real, intent(in) :: x(:)
    print '(a15, 12f6.1)', title, x
  end subroutine show
  subroutine showm(title, x)
    character(*), intent(in) :: title
    real, intent(in) :: x(:,:)
    print '(a15, 30f6.1)', title, x
  end subroutine showm
end program array_fusion_shifts
