! Binary search tree of words with counts: insert, delete (all three
! cases), recursive traversals, height, and release of the whole tree.
module word_tree
  implicit none
  type tnode
    character(len=12) :: word
    integer :: count = 1
    type(tnode), pointer :: left => null(), right => null()
  end type tnode
  integer, save :: live_nodes = 0
contains
  recursive subroutine insert(t, w)
    type(tnode), pointer :: t
    character(len=*), intent(in) :: w
    if (.not. associated(t)) then
      allocate(t)
      t%word = w
      live_nodes = live_nodes + 1
    else if (w < t%word) then
      call insert(t%left, w)
    else if (w > t%word) then
      call insert(t%right, w)
    else
      t%count = t%count + 1
    end if
  end subroutine insert

  recursive subroutine inorder(t)
    type(tnode), pointer :: t
    if (associated(t)) then
      call inorder(t%left)
      write (*, '(2x,a12,i3)') t%word, t%count
      call inorder(t%right)
    end if
  end subroutine inorder

  recursive subroutine preorder(t, line, pos)
    type(tnode), pointer :: t
    character(len=*), intent(inout) :: line
    integer, intent(inout) :: pos
    integer :: n
    if (.not. associated(t)) return
    n = len_trim(t%word)
    line(pos:pos+n) = t%word(1:n) // ' '
    pos = pos + n + 1
    call preorder(t%left, line, pos)
    call preorder(t%right, line, pos)
  end subroutine preorder

  recursive integer function height(t) result(h)
    type(tnode), pointer :: t
    if (.not. associated(t)) then
      h = 0
    else
      h = 1 + max(height(t%left), height(t%right))
    end if
  end function height

  recursive integer function total(t) result(n)
    type(tnode), pointer :: t
    n = 0
    if (associated(t)) n = t%count + total(t%left) + total(t%right)
  end function total

  recursive subroutine remove(t, w)
    type(tnode), pointer :: t
    character(len=*), intent(in) :: w
    type(tnode), pointer :: old, succ
    if (.not. associated(t)) return
    if (w < t%word) then
      call remove(t%left, w)
    else if (w > t%word) then
      call remove(t%right, w)
    else if (associated(t%left) .and. associated(t%right)) then
      succ => t%right
      do while (associated(succ%left))
        succ => succ%left
      end do
      t%word = succ%word
      t%count = succ%count
      call remove(t%right, succ%word)
    else
      old => t
      if (associated(t%left)) then
        t => t%left
      else
        t => t%right
      end if
      deallocate(old)
      live_nodes = live_nodes - 1
    end if
  end subroutine remove

  recursive subroutine release(t)
    type(tnode), pointer :: t
    if (.not. associated(t)) return
    call release(t%left)
    call release(t%right)
    deallocate(t)
    live_nodes = live_nodes - 1
  end subroutine release
end module word_tree

program bst_words
  use word_tree
  implicit none
  type(tnode), pointer :: root
  character(len=200) :: text, line
  character(len=12) :: w
  integer :: i, j, pos

  nullify(root)
  text = 'the quick brown fox jumps over the lazy dog and the dog ' // &
         'sleeps while the fox runs over hills'
  i = 1
  do
    do while (i <= len_trim(text) .and. text(i:i) == ' ')
      i = i + 1
    end do
    if (i > len_trim(text)) exit
    j = index(text(i:), ' ') + i - 2
    w = text(i:j)
    call insert(root, w)
    i = j + 2
  end do
  write (*, '(a,i0,a,i0,a,i0)') 'nodes ', live_nodes, ' words ', total(root), &
       ' height ', height(root)
  call inorder(root)
  line = ' '
  pos = 1
  call preorder(root, line, pos)
  write (*, '(a,a)') 'pre: ', trim(line)

  call remove(root, 'the')      ! two children
  call remove(root, 'zebra')    ! absent
  call remove(root, 'and')      ! leaf
  call remove(root, 'quick')    ! one child or two
  call remove(root, 'dog')
  line = ' '
  pos = 1
  call preorder(root, line, pos)
  write (*, '(a,a)') 'pre after removes: ', trim(line)
  write (*, '(a,i0,a,i0,a,i0)') 'nodes ', live_nodes, ' words ', total(root), &
       ' height ', height(root)
  call release(root)
  write (*, '(a,i0,a,l1)') 'after release: ', live_nodes, ' root ', associated(root)
end program bst_words
