! Default initialisation reaching every kind of object: ALLOCATE of
! POINTER and ALLOCATABLE scalars and arrays, automatic arrays, function
! results, INTENT(OUT) dummies of explicit and assumed shape, locals of a
! RECURSIVE procedure at each level, and nested types' components.
module defaults_mod
  implicit none
  type inner
    integer :: code = -1
    real :: weight = 0.5
  end type inner
  type outer
    character(len=5) :: tag = 'new'
    type(inner) :: parts(2)
    integer :: hits = 0
    type(outer), pointer :: link => null()
  end type outer
contains
  subroutine show(what, o)
    character(len=*), intent(in) :: what
    type(outer), intent(in) :: o
    write (*, '(a12,1x,a5,2(i4,f5.2),i4,l2)') what, o%tag, o%parts(1)%code, o%parts(1)%weight, &
         o%parts(2)%code, o%parts(2)%weight, o%hits, associated(o%link)
  end subroutine show

  function fresh(tag) result(o)
    character(len=*), intent(in) :: tag
    type(outer) :: o
    if (tag /= '') o%tag = tag
  end function fresh

  subroutine wipe_explicit(n, a)
    integer, intent(in) :: n
    type(outer), intent(out) :: a(n)
    a(n)%hits = 99
  end subroutine wipe_explicit

  subroutine wipe_assumed(a)
    type(outer), intent(out) :: a(:)
    a(1)%parts(2)%code = 42
  end subroutine wipe_assumed

  subroutine automatic(n)
    integer, intent(in) :: n
    type(outer) :: work(n)
    write (*, '(a,i0,a,i0,1x,a)') 'automatic(', n, ') hits sum ', sum(work%hits), work(n)%tag
    work%hits = 7
  end subroutine automatic

  recursive integer function depth_sum(k) result(s)
    integer, intent(in) :: k
    type(inner) :: here
    s = here%code
    here%code = k
    if (k > 0) s = s + depth_sum(k - 1) + here%code
  end function depth_sum
end module defaults_mod

program default_init_paths
  use defaults_mod
  implicit none
  type(outer), pointer :: p, pa(:)
  type(outer), allocatable :: aa(:)
  type(outer) :: fixed(3)
  integer :: i

  allocate(p)
  call show('pointer', p)
  p%hits = 5
  allocate(p%link)
  call show('link', p%link)
  allocate(pa(2:4))
  pa(3)%tag = 'mid'
  call show('pa(3)', pa(3))
  call show('pa(4)', pa(4))
  allocate(aa(3))
  call show('aa(1)', aa(1))
  aa(2)%parts(1)%code = 11
  deallocate(aa)
  allocate(aa(2))
  call show('realloc', aa(2))
  call show('fresh', fresh('made'))
  call show('fresh blank', fresh(''))

  do i = 1, 3
    fixed(i)%hits = i
    fixed(i)%tag = 'old'
    fixed(i)%parts%code = 10 * i
  end do
  call wipe_explicit(2, fixed(2:3))
  do i = 1, 3
    call show('explicit', fixed(i))
  end do
  fixed%hits = 1
  call wipe_assumed(fixed(1:3:2))
  do i = 1, 3
    call show('assumed', fixed(i))
  end do
  call automatic(3)
  call automatic(1)
  write (*, '(a,i0)') 'depth_sum ', depth_sum(3)
  deallocate(p%link)
  deallocate(p, pa, aa)
end program default_init_paths
