! Arrays of more than seven dimensions: element and section references,
! whole-array and section assignment, array expressions, WHERE, explicit-
! shape, assumed-shape and assumed-size dummies, automatic arrays, array
! results, ALLOCATABLE arrays, components, DATA, named constants, I/O of
! whole arrays, RANDOM_NUMBER and SIZE, SHAPE, LBOUND and UBOUND with and
! without DIM.
module rank8_mod
  implicit none
  type holder
    integer :: c(1,1,1,1,1,1,1,3)
  end type
  integer, allocatable :: g(:,:,:,:,:,:,:,:)
contains
  subroutine negate_last(y)
    integer :: y(:,:,:,:,:,:,:,:,:)
    print *, 'assumed', size(y), size(y, 9), shape(y)
    print *, 'bounds', lbound(y), ubound(y, 8)
    y(:,:,:,:,:,:,:,:,2) = -y(:,:,:,:,:,:,:,:,1)
    call pass_on(y)
  end subroutine
  subroutine pass_on(y)
    integer :: y(:,:,:,:,:,:,:,:,:)
    print *, 'passed', y(2,1,1,1,1,1,1,2,2), shape(y)
  end subroutine
  subroutine explicit_shape(z, n)
    integer :: n
    integer :: z(n,1,1,1,1,1,1,2,2)
    print *, 'explicit', sum(z(:,1,1,1,1,1,1,:,1)), maxval(z(n,1,1,1,1,1,1,:,:))
    z(1,1,1,1,1,1,1,1,1) = 99
  end subroutine
  subroutine assumed_size(z)
    integer :: z(2,1,1,1,1,1,1,*)
    print *, 'assumed size', z(2,1,1,1,1,1,1,2), lbound(z), ubound(z, 1)
  end subroutine
  subroutine automatic(n)
    integer :: n
    real :: w(n,1,1,1,1,1,1,1,n)
    w = 1.5
    w(n,1,1,1,1,1,1,1,1) = 2.5
    print *, 'automatic', w, size(w), ubound(w)
  end subroutine
  function twice(y) result(r)
    integer :: y(:,:,:,:,:,:,:,:)
    integer :: r(2,1,1,1,1,1,1,2)
    r = 2*y
  end function
end module

program rank8_array_uses
  use rank8_mod
  implicit none
  integer, parameter :: p(1,1,1,1,1,1,1,2) = 3
  integer :: a(2,1,1,1,1,1,1,2,2), i, j, k
  integer, allocatable :: b(:,:,:,:,:,:,:,:,:)
  integer :: c(0:1,1,1,1,1,1,1,1,-1:0)
  integer :: d(2,1,1,1,1,1,1,2), e(2,1,1,1,1,1,1,2)
  integer :: q(1,1,1,1,1,1,1,1,1,1,1,1,1,1,2)
  character(len=3) :: s(1,1,1,1,1,1,1,2)
  type(holder) :: v
  real :: h(2,1,1,1,1,1,1,2), u(3,1,1,1,1,1,1,1,3)
  namelist /nl/ e
  data d /1, 2, 3, 4/

  do k = 1, 2
    do j = 1, 2
      do i = 1, 2
        a(i,1,1,1,1,1,1,j,k) = i + 10*j + 100*k
      end do
    end do
  end do
  print *, 'elements', a
  call negate_last(a)
  print *, 'negated', a
  call explicit_shape(a, 2)
  print *, 'stored', a(1,1,1,1,1,1,1,1,1)

  allocate(b(2,1,1,1,1,1,1,2,2))
  b = a + 1
  print *, 'allocated', b, shape(b), size(b, 9), allocated(b)
  b(:,:,:,:,:,:,:,1,:) = 0
  print *, 'section', b
  deallocate(b)
  print *, 'deallocated', allocated(b)

  c = 7
  c(1,1,1,1,1,1,1,1,0) = 8
  print *, 'lower', lbound(c), 'upper', ubound(c)
  write (*, '(a, 4i3)') 'formatted', c
  read (*, *) c
  print *, 'read', c

  print *, 'constant', p, 'data', d
  q = 4
  q(1,1,1,1,1,1,1,1,1,1,1,1,1,1,2) = 5
  print *, 'rank 15', q, shape(q), size(q, 15)
  do k = 1, 15, 7
    print *, 'dim', k, size(q, k), lbound(q, k), ubound(q, k)
  end do
  s = 'ab'
  s(1,1,1,1,1,1,1,2) = 'xyz'
  print *, 'character ', s, len(s)
  v%c = 7
  v%c(1,1,1,1,1,1,1,2) = 8
  print *, 'component', v%c, shape(v%c)
  print *, 'result', twice(d)
  call automatic(2)
  call assumed_size(d)
  allocate(g(1,1,1,1,1,1,1,3))
  g = 9
  print *, 'module', g, shape(g)
  where (d > 2) d = 0
  print *, 'where', d
  e = d + 10
  write (*, nl)
  d = abs(d - 5)
  print *, 'elemental', d, any(d(1,:,:,:,:,:,:,1) > 4)
  h = 5
  u = 5
  call random_number(h)
  call random_number(u(1:3:2,:,:,:,:,:,:,:,2:3))
  print *, 'random', all(h(:,1,1,1,1,1,1,:) < 1.0), count(u(:,1,1,1,1,1,1,1,:) < 1.0)
  print *, 'untouched', u(2,1,1,1,1,1,1,1,:), u(:,1,1,1,1,1,1,1,1)
end program
