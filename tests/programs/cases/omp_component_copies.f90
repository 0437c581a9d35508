! Private copies of derived types with POINTER and ALLOCATABLE components.
! A POINTER component's association is copied as an assignment copies it
! (PRIVATE, FIRSTPRIVATE, LASTPRIVATE); a PRIVATE copy of a type with
! allocatable components starts with none allocated and a FIRSTPRIVATE one
! with storage of its own for each allocated component (nested in an
! array component too), on a PARALLEL, a DO and a SINGLE met again and
! again; what the copies allocate is released at the construct's END and
! the originals keep their values.
module omp_component_copies_owning
  type bag
    integer :: n
    real, allocatable :: v(:)
  end type
  type box
    type(bag) :: b(2)
    character(len=3) :: tag
  end type
contains
  subroutine work(total, ok)
    integer, intent(out) :: total
    logical, intent(out) :: ok
    type(bag) :: s, f
    type(box) :: x
    integer :: i, k
    allocate(f%v(3))
    f%v = (/ 1.0, 2.0, 3.0 /)
    f%n = 3
    x%tag = 'abc'
    allocate(x%b(1)%v(2))
    x%b(1)%v = 5.0
    total = 0
    ok = .true.
!$omp parallel private(s) firstprivate(f, x) reduction(+:total) reduction(.and.:ok)
    ok = ok .and. .not. allocated(s%v) .and. allocated(f%v) .and. size(f%v) == 3
    ok = ok .and. allocated(x%b(1)%v) .and. .not. allocated(x%b(2)%v) .and. x%tag == 'abc'
    f%v = f%v * 2.0
    allocate(s%v(4))
    s%v = 1.0
    ok = ok .and. int(sum(s%v)) == 4
!$omp barrier
    ok = ok .and. all(f%v == (/ 2.0, 4.0, 6.0 /)) .and. all(x%b(1)%v == 5.0)
    deallocate(x%b(1)%v)
!$omp end parallel
    ok = ok .and. all(f%v == (/ 1.0, 2.0, 3.0 /)) .and. allocated(x%b(1)%v)
    do k = 1, 3
!$omp parallel
!$omp do private(s) firstprivate(f) reduction(+:total) reduction(.and.:ok)
    do i = 1, 10
      if (.not. allocated(s%v)) allocate(s%v(i))
      ok = ok .and. size(f%v) == 3 .and. f%v(1) >= 1.0
      f%v(1) = f%v(1) + 1.0
      total = total + size(s%v) * 0 + i
    end do
!$omp end do
!$omp single private(s)
    ok = ok .and. .not. allocated(s%v)
    allocate(s%v(2))
    total = total + size(s%v)
!$omp end single
!$omp end parallel
    end do
    ok = ok .and. all(f%v == (/ 1.0, 2.0, 3.0 /))
  end subroutine
end module
module omp_component_copies_linked
  type node
    integer :: v
    type(node), pointer :: next
  end type
  type holder
    real :: x
    integer, pointer :: p(:)
  end type
end module
program omp_component_copies
  use omp_component_copies_linked
  use omp_component_copies_owning
  type(node), target :: a, b
  type(node) :: cur
  type(holder) :: h, g
  integer, target :: store(4)
  integer :: i, total, r
  logical :: ok
  a%v = 1; b%v = 2
  a%next => b
  nullify(b%next)
  store = (/ 10, 20, 30, 40 /)
  h%x = 1.5
  h%p => store
  total = 0
!$omp parallel do private(cur) firstprivate(h) lastprivate(g) reduction(+:total)
  do i = 1, 4
    cur = a
    total = total + cur%v + cur%next%v + h%p(i) + int(h%x)
    g%x = real(i)
    g%p => h%p(i:)
  end do
!$omp end parallel do
  print '(I6, F6.1, 4I4)', total, g%x, g%p
  do r = 1, 2
    call work(total, ok)
  end do
  print '(L2, I6)', ok, total
end program
