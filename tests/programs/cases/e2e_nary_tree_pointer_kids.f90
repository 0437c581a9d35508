module nary
  implicit none
  type child_ptr
    type(tree), pointer :: p => null()
  end type child_ptr
  type tree
    character(len=10) :: name = ' '
    integer :: depth = 0
    real, pointer :: values(:) => null()
    type(child_ptr), pointer :: kids(:) => null()
    type(tree), pointer :: parent => null()
  end type tree
  integer, save :: live = 0
contains
  function new_tree(name, nv) result(t)
    character(len=*), intent(in) :: name
    integer, intent(in) :: nv
    type(tree), pointer :: t
    integer :: i
    allocate(t)
    t%name = name
    allocate(t%values(nv))
    t%values = (/ (real(i) / 2.0, i = 1, nv) /)
    live = live + 1
  end function new_tree

  subroutine add_child(parent, child)
    type(tree), pointer :: parent, child
    type(child_ptr), pointer :: old(:)
    integer :: n
    n = 0
    if (associated(parent%kids)) n = size(parent%kids)
    old => parent%kids
    allocate(parent%kids(n + 1))
    if (n > 0) then
      parent%kids(1:n) = old
      deallocate(old)
    end if
    parent%kids(n + 1)%p => child
    child%parent => parent
    child%depth = parent%depth + 1
  end subroutine add_child

  recursive subroutine show(t, indent)
    type(tree), pointer :: t
    integer, intent(in) :: indent
    integer :: i
    write(*, '(a,a,i2,f8.2)', advance='no') repeat(' ', indent), t%name, t%depth, sum(t%values)
    if (associated(t%parent)) then
      write(*, '(a,a)') ' <- ', trim(t%parent%name)
    else
      write(*, '(a)') ' (root)'
    end if
    if (associated(t%kids)) then
      do i = 1, size(t%kids)
        call show(t%kids(i)%p, indent + 2)
      end do
    end if
  end subroutine show

  recursive function count_nodes(t) result(n)
    type(tree), pointer :: t
    integer :: n, i
    n = 1
    if (associated(t%kids)) then
      do i = 1, size(t%kids)
        n = n + count_nodes(t%kids(i)%p)
      end do
    end if
  end function count_nodes

  recursive function find(t, name) result(r)
    type(tree), pointer :: t
    character(len=*), intent(in) :: name
    type(tree), pointer :: r
    integer :: i
    r => null()
    if (t%name == name) then
      r => t
      return
    end if
    if (.not. associated(t%kids)) return
    do i = 1, size(t%kids)
      r => find(t%kids(i)%p, name)
      if (associated(r)) return
    end do
  end function find

  recursive subroutine destroy(t)
    type(tree), pointer :: t
    integer :: i
    if (associated(t%kids)) then
      do i = 1, size(t%kids)
        call destroy(t%kids(i)%p)
      end do
      deallocate(t%kids)
    end if
    if (associated(t%values)) deallocate(t%values)
    deallocate(t)
    live = live - 1
  end subroutine destroy

  subroutine prune(t, name)
    type(tree), pointer :: t
    character(len=*), intent(in) :: name
    type(tree), pointer :: victim, par
    type(child_ptr), pointer :: keep(:)
    integer :: i, j, n
    victim => find(t, name)
    if (.not. associated(victim)) return
    par => victim%parent
    if (.not. associated(par)) return
    n = size(par%kids)
    if (n == 1) then
      deallocate(par%kids)
    else
      allocate(keep(n - 1))
      j = 0
      do i = 1, n
        if (.not. associated(par%kids(i)%p, victim)) then
          j = j + 1
          keep(j) = par%kids(i)
        end if
      end do
      deallocate(par%kids)
      par%kids => keep
    end if
    call destroy(victim)
  end subroutine prune
end module nary

program nary_tree
  use nary
  implicit none
  type(tree), pointer :: root, a, b, c, p
  type(tree) :: copy
  real, pointer :: window(:), whole(:)
  integer :: i

  root => new_tree('root', 3)
  a => new_tree('alpha', 2)
  b => new_tree('beta', 4)
  call add_child(root, a)
  call add_child(root, b)
  do i = 1, 3
    c => new_tree('leaf' // achar(iachar('0') + i), i)
    call add_child(a, c)
  end do
  c => new_tree('deep', 5)
  call add_child(find(root, 'leaf2'), c)
  call show(root, 0)
  print '(a,i0,a,i0)', 'nodes ', count_nodes(root), ' live ', live

  ! a pointer into a component array, then a section of it
  p => find(root, 'deep')
  whole => p%values
  window => p%values(2:5:2)
  window = -window
  print '(a,5f6.2)', 'deep values ', p%values
  print '(a,l1,l1,l1)', 'assoc ', associated(whole, p%values), associated(window, p%values(2:5:2)), &
      associated(window, p%values)
  print '(a,i0,1x,i0)', 'bounds ', lbound(window, 1), ubound(window, 1)

  ! intrinsic assignment copies the pointer components, not their targets
  copy = b
  copy%name = 'copyofbeta'
  copy%values(1) = 99.0
  print '(a,a,f6.2,l2)', 'after copy ', trim(b%name), b%values(1), associated(copy%parent, root)

  call prune(root, 'leaf2')
  call show(root, 0)
  print '(a,i0,a,i0)', 'nodes ', count_nodes(root), ' live ', live
  call prune(root, 'beta')
  call prune(root, 'missing')
  call show(root, 0)
  print '(a,i0,a,i0,a,i0)', 'nodes ', count_nodes(root), ' live ', live, ' kids ', size(root%kids)
  call destroy(root)
  print '(a,i0)', 'live at end ', live
end program nary_tree
