module nest_mod
  implicit none
  type leaf
    real, allocatable :: v(:)
  end type leaf
  type branch
    character(len=3) :: id = '---'
    type(leaf) :: fixed(2)
    type(leaf), allocatable :: more(:)
  end type branch
contains
  function mkleaf(n, x) result(l)
    integer, intent(in) :: n
    real, intent(in) :: x
    type(leaf) :: l
    allocate(l%v(n))
    l%v = x
  end function mkleaf
  function mkbranch(id, n) result(b)
    character(len=*), intent(in) :: id
    integer, intent(in) :: n
    type(branch) :: b
    integer :: i
    b%id = id
    b%fixed(1) = mkleaf(1, 1.0)
    b%fixed(2) = mkleaf(2, 2.0)
    allocate(b%more(n))
    do i = 1, n
      b%more(i) = mkleaf(i, real(10 * i))
    end do
  end function mkbranch
  real function weight(b)
    type(branch), intent(in) :: b
    integer :: i
    weight = sum(b%fixed(1)%v) + sum(b%fixed(2)%v)
    if (allocated(b%more)) then
      do i = 1, size(b%more)
        if (allocated(b%more(i)%v)) weight = weight + sum(b%more(i)%v)
      end do
    end if
  end function weight
  subroutine reset(bs)
    type(branch), intent(out) :: bs(:)
    bs(1)%id = 'new'
  end subroutine reset
  function forest(n) result(f)
    integer, intent(in) :: n
    type(branch) :: f(n)
    integer :: i
    do i = 1, n
      f(i) = mkbranch(achar(96 + i) // achar(96 + i), i)
    end do
  end function forest
end module nest_mod
program nested_components
  use nest_mod
  implicit none
  type(branch) :: t(4), u
  integer :: i, idx(3)
  t = forest(4)
  write(*, '(4(a,f7.1,1x))') (t(i)%id, weight(t(i)), i = 1, 4)
  u = t(3)
  u%more(2)%v(1) = -50
  write(*, '(a,2f7.1)') 'copy deep ', weight(u), weight(t(3))
  idx = (/ 4, 1, 2 /)
  t(1:3) = t(idx)
  write(*, '(4(a,f7.1,1x))') (t(i)%id, weight(t(i)), i = 1, 4)
  t = t(4:1:-1)
  write(*, '(4(a,f7.1,1x))') (t(i)%id, weight(t(i)), i = 1, 4)
  call reset(t(2:3))
  write(*, '(4(a,l2,1x))') (t(i)%id, allocated(t(i)%more), i = 1, 4)
  write(*, '(a,l2,l2)') 'fixed reset ', allocated(t(2)%fixed(1)%v), allocated(t(1)%fixed(2)%v)
  t(2) = u
  deallocate(u%more)
  write(*, '(a,f7.1,l2)') 't2 from u ', weight(t(2)), allocated(u%more)
  allocate(t(3)%more(size(t(1)%more)))
  t(3)%more = t(1)%more
  t(3)%fixed = t(1)%fixed
  write(*, '(a,f7.1)') 't3 more ', weight(t(3))
end program nested_components
