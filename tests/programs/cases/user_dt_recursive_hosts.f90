! Recursive procedures with internal procedures that see the variables
! of their own activation of the host: a tree walk whose internal
! procedure records the depth of the level that called it, permutations
! built by a recursive subroutine whose internal helper swaps the host's
! local array, and a recursive function over a derived-type list.
module family_mod
  implicit none
  type person
    character(len=8) :: name
    type(person), pointer :: first_child => null(), next_sibling => null()
  end type person
  integer, save :: perm_count = 0
contains
  function newp(name) result(p)
    character(len=*), intent(in) :: name
    type(person), pointer :: p
    allocate(p)
    p%name = name
  end function newp

  subroutine adopt(parent, child)
    type(person), pointer :: parent, child
    type(person), pointer :: c
    if (.not. associated(parent%first_child)) then
      parent%first_child => child
    else
      c => parent%first_child
      do while (associated(c%next_sibling))
        c => c%next_sibling
      end do
      c%next_sibling => child
    end if
  end subroutine adopt

  recursive subroutine walk(p, depth, lines)
    type(person), pointer :: p
    integer, intent(in) :: depth
    integer, intent(inout) :: lines
    type(person), pointer :: c
    integer :: kids
    kids = 0
    c => p%first_child
    do while (associated(c))
      kids = kids + 1
      c => c%next_sibling
    end do
    call say()
    c => p%first_child
    do while (associated(c))
      call walk(c, depth + 1, lines)
      c => c%next_sibling
    end do
  contains
    subroutine say()
      lines = lines + 1
      write (*, '(i2,1x,a,a,a,i0)') lines, repeat('. ', depth), trim(p%name), ' kids=', kids
    end subroutine say
  end subroutine walk

  recursive integer function descendants(p) result(n)
    type(person), pointer :: p
    type(person), pointer :: c
    n = 0
    c => p%first_child
    do while (associated(c))
      n = n + 1 + descendants(c)
      c => c%next_sibling
    end do
  end function descendants

  recursive subroutine free_all(p)
    type(person), pointer :: p
    type(person), pointer :: c, nxt
    c => p%first_child
    do while (associated(c))
      nxt => c%next_sibling
      call free_all(c)
      c => nxt
    end do
    deallocate(p)
  end subroutine free_all
  recursive subroutine permute(x, k)
    integer, intent(in) :: x(:)
    integer, intent(in) :: k
    integer :: w(size(x)), i
    w = x
    if (k == size(w)) then
      perm_count = perm_count + 1
      if (mod(perm_count, 5) == 1) write (*, '(a,i3,a,4i2)') 'perm', perm_count, ':', w
      return
    end if
    do i = k, size(w)
      call swap(k, i)
      call permute(w, k + 1)
      call swap(k, i)
    end do
  contains
    subroutine swap(p, q)
      integer, intent(in) :: p, q
      integer :: t
      t = w(p)
      w(p) = w(q)
      w(q) = t
    end subroutine swap
  end subroutine permute
end module family_mod

program recursive_hosts
  use family_mod
  implicit none
  type(person), pointer :: root, a, b, c
  integer :: lines
  integer :: v(4)

  root => newp('Ada')
  a => newp('Bob')
  b => newp('Cy')
  c => newp('Di')
  call adopt(root, a)
  call adopt(root, b)
  call adopt(a, c)
  c => newp('Ed')
  call adopt(a, c)
  a => newp('Flo')
  call adopt(b, a)
  c => newp('Gus')
  call adopt(a, c)
  lines = 0
  call walk(root, 0, lines)
  write (*, '(a,i0,a,i0)') 'lines ', lines, ' descendants ', descendants(root)
  write (*, '(a,i0)') 'under Bob ', descendants(root%first_child)
  call free_all(root)

  v = (/ 1, 2, 3, 4 /)
  perm_count = 0
  call permute(v, 1)
  write (*, '(a,i0)') 'permutations ', perm_count
end program recursive_hosts
