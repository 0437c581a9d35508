module tree_mod
  implicit none
  type tree
    character(len=12) :: label = ''
    integer :: nkids = 0
    type(kidptr), pointer :: kids(:) => null()
  end type tree
  type kidptr
    type(tree), pointer :: t => null()
  end type kidptr
contains
  function leaf(lbl) result(t)
    character(len=*), intent(in) :: lbl
    type(tree), pointer :: t
    allocate(t)
    t%label = lbl
  end function leaf
  subroutine add_kid(parent, kid)
    type(tree), pointer :: parent, kid
    type(kidptr), pointer :: tmp(:)
    integer :: i
    allocate(tmp(parent%nkids + 1))
    do i = 1, parent%nkids
      tmp(i)%t => parent%kids(i)%t
    end do
    tmp(parent%nkids + 1)%t => kid
    if (associated(parent%kids)) deallocate(parent%kids)
    parent%kids => tmp
    parent%nkids = parent%nkids + 1
  end subroutine add_kid
  recursive subroutine show(t, indent)
    type(tree), pointer :: t
    integer, intent(in) :: indent
    integer :: i
    write(*,'(a,a)') repeat(' ', indent), trim(t%label)
    do i = 1, t%nkids
      call show(t%kids(i)%t, indent + 2)
    end do
  end subroutine show
  recursive function deep_copy(t) result(c)
    type(tree), pointer :: t
    type(tree), pointer :: c
    integer :: i
    allocate(c)
    c%label = t%label
    c%nkids = t%nkids
    if (t%nkids > 0) then
      allocate(c%kids(t%nkids))
      do i = 1, t%nkids
        c%kids(i)%t => deep_copy(t%kids(i)%t)
      end do
    end if
  end function deep_copy
  recursive integer function nodes(t) result(n)
    type(tree), pointer :: t
    integer :: i
    n = 1
    do i = 1, t%nkids
      n = n + nodes(t%kids(i)%t)
    end do
  end function nodes
  recursive subroutine free_tree(t)
    type(tree), pointer :: t
    integer :: i
    do i = 1, t%nkids
      call free_tree(t%kids(i)%t)
    end do
    if (associated(t%kids)) deallocate(t%kids)
    deallocate(t)
  end subroutine free_tree
  recursive subroutine upcase_tree(t)
    type(tree), pointer :: t
    integer :: i, c
    do i = 1, len_trim(t%label)
      c = iachar(t%label(i:i))
      if (c >= iachar('a') .and. c <= iachar('z')) t%label(i:i) = achar(c - 32)
    end do
    do i = 1, t%nkids
      call upcase_tree(t%kids(i)%t)
    end do
  end subroutine upcase_tree
end module tree_mod

program user_ptr_ntree
  use tree_mod
  implicit none
  type(tree), pointer :: root, a, b, k, cp
  root => leaf('root')
  a => leaf('alpha')
  b => leaf('beta')
  call add_kid(root, a)
  call add_kid(root, b)
  k => leaf('a1'); call add_kid(a, k)
  k => leaf('a2'); call add_kid(a, k)
  k => leaf('b1'); call add_kid(b, k)
  k => leaf('b1x'); call add_kid(b%kids(1)%t, k)
  k => leaf('gamma'); call add_kid(root, k)
  call show(root, 0)
  write(*,'(a,i3)') 'nodes', nodes(root)
  cp => deep_copy(root)
  call upcase_tree(cp)
  call show(cp, 1)
  write(*,'(a,a,1x,a)') 'orig kept: ', trim(root%kids(2)%t%kids(1)%t%label), &
       trim(cp%kids(2)%t%kids(1)%t%label)
  write(*,'(a,l2,l2)') 'distinct', associated(cp%kids(1)%t, root%kids(1)%t), &
       associated(root%kids(1)%t, a)
  call free_tree(root)
  write(*,'(a,i3)') 'copy nodes', nodes(cp)
  call free_tree(cp)
end program user_ptr_ntree
