! COPYPRIVATE of POINTER and ALLOCATABLE variables: the other threads'
! pointers take the association (scalars, strided sections, structures,
! CHARACTER, disassociated ones, a THREADPRIVATE block's member); their
! ALLOCATABLE arrays let go of what they held and get storage of their own
! with the values and bounds (an unallocated one leaves them unallocated,
! structures' allocated components copied too), again and again and in an
! orphaned SINGLE. A PRIVATE ALLOCATABLE array of a type with allocatable
! components starts unallocated.
module omp_copyprivate_descriptors_m
  type node
    integer :: v
    type(node), pointer :: next => null()
  end type
  type box
    integer, allocatable :: v(:)
  end type
  integer, target :: grid(4, 6)
contains
  subroutine orphan(bad, n)
    integer :: bad, n
    real, allocatable :: loc(:, :)
    integer, pointer :: s(:, :)
    integer :: i, j
!$omp single
    allocate(loc(-1:n, 2:3))
    do j = 2, 3
      do i = -1, n
        loc(i, j) = i * 10 + j
      end do
    end do
    s => grid(2:4:2, 6:1:-2)
!$omp end single copyprivate(loc, s)
    if (.not. allocated(loc)) then
!$omp atomic
      bad = bad + 100
    else if (lbound(loc, 1) /= -1 .or. ubound(loc, 1) /= n .or. lbound(loc, 2) /= 2 .or. &
             loc(n, 3) /= n * 10 + 3) then
!$omp atomic
      bad = bad + 1
    end if
    if (any(shape(s) /= (/2, 3/)) .or. s(2, 1) /= grid(4, 6) .or. s(1, 3) /= grid(2, 2)) then
!$omp atomic
      bad = bad + 10
    end if
    loc(n, 3) = -1
    deallocate(loc)
  end subroutine
end module

program omp_copyprivate_descriptors
  use omp_copyprivate_descriptors_m
  use omp_lib
  implicit none
  type(node), pointer :: head, n
  type(node), target :: a, b
  character(len=3), pointer :: cp
  character(len=5), target :: word = 'hello'
  real, pointer :: z(:)
  real, pointer :: tp
  real, target :: tt = 3.5
  common /tpb/ tp
!$omp threadprivate(/tpb/)
  integer, allocatable :: w(:), u(:)
  type(box), allocatable :: bx(:)
  integer :: bad, i, j, it, me
  do j = 1, 6
    do i = 1, 4
      grid(i, j) = 10 * i + j
    end do
  end do
  a%v = 1; b%v = 2; a%next => b
  bad = 0
!$omp parallel private(head, cp, z, n) reduction(+:bad)
!$omp single
  head => a; cp => word(2:4); nullify(z); tp => tt
!$omp end single copyprivate(head, cp, z, /tpb/)
  n => head%next
  if (head%v /= 1 .or. n%v /= 2 .or. cp /= 'ell') bad = bad + 1
  if (associated(z)) bad = bad + 2
  if (.not. associated(tp, tt)) bad = bad + 4
!$omp end parallel
  print '(a,i5)', 'pointers', bad
  bad = 0
  do it = 1, 30
!$omp parallel private(w, bx, u, me) reduction(+:bad)
    me = omp_get_thread_num()
    allocate(u(me + 1)); u = me
    if (allocated(bx)) bad = bad + 100
!$omp single
    allocate(w(it)); w = it
    allocate(bx(2)); allocate(bx(2)%v(it)); bx(2)%v = 3
    deallocate(u)
!$omp end single copyprivate(w, bx, u)
    if (size(w) /= it .or. any(w /= it)) bad = bad + 1
    if (allocated(bx(1)%v) .or. size(bx(2)%v) /= it .or. any(bx(2)%v /= 3)) bad = bad + 10
    if (allocated(u)) bad = bad + 1000
    w(1) = -me; bx(2)%v(1) = -me
!$omp end parallel
  end do
  print '(a,i5)', 'allocatables', bad
  bad = 0
!$omp parallel
  call orphan(bad, 4)
!$omp end parallel
  print '(a,i5)', 'orphaned', bad
end program
