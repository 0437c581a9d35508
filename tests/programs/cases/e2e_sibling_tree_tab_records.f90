module tree_ops
  implicit none
  type node
     character(len=8) :: name
     real(8) :: cost
     type(node), pointer :: first_child => null(), next_sibling => null()
  end type node
contains
  function make(name, cost) result(p)
    character(*), intent(in) :: name
    real(8), intent(in) :: cost
    type(node), pointer :: p
    allocate (p)
    p = node(name, cost, null(), null())
  end function make
  subroutine adopt(parent, kid)
    type(node), pointer :: parent, kid
    type(node), pointer :: q
    if (.not. associated(parent%first_child)) then
       parent%first_child => kid
    else
       q => parent%first_child
       do while (associated(q%next_sibling))
          q => q%next_sibling
       end do
       q%next_sibling => kid
    end if
  end subroutine adopt
  recursive function find(p, name) result(hit)
    type(node), pointer :: p
    character(*), intent(in) :: name
    type(node), pointer :: hit, q
    hit => null()
    if (p%name == name) then
       hit => p
       return
    end if
    q => p%first_child
    do while (associated(q))
       hit => find(q, name)
       if (associated(hit)) return
       q => q%next_sibling
    end do
  end function find
  recursive real(8) function total(p) result(t)
    type(node), pointer :: p
    type(node), pointer :: q
    t = p%cost
    q => p%first_child
    do while (associated(q))
       t = t + total(q)
       q => q%next_sibling
    end do
  end function total
  recursive function path_text(p, depth) result(s)
    type(node), pointer :: p
    integer, intent(in) :: depth
    character(len=200) :: s
    type(node), pointer :: q
    character(len=200) :: part
    s = repeat('.', depth) // trim(p%name)
    q => p%first_child
    do while (associated(q))
       part = path_text(q, depth + 1)
       s = trim(s) // '|' // trim(part)
       q => q%next_sibling
    end do
  end function path_text
  function label(p) result(s)
    type(node), pointer :: p
    character(len=10) :: s
    s = '<' // trim(p%name) // '>'
  end function label
end module tree_ops
program sibling_tree_records
  use tree_ops
  implicit none
  type(node), pointer :: root, p, q
  character(len=60) :: rec, fmt
  integer :: i, w
  root => make('root', 1d0)
  p => make('a', 2d0);  call adopt(root, p)
  q => make('a1', 4d0); call adopt(p, q)
  q => make('a2', 8d0); call adopt(p, q)
  p => make('b', 16d0); call adopt(root, p)
  q => make('b1', 32d0); call adopt(p, q)
  p => find(root, 'a2')
  print '(a,l2,f6.1)', 'found a2', associated(p), p%cost
  p => find(root, 'zz')
  print '(a,l2)', 'found zz', associated(p)
  print '(a,f8.1)', 'total ', total(root)
  p => find(root, 'b')
  print '(a,f8.1)', 'subtotal b ', total(p)
  print '(a)', trim(path_text(root, 0))
  print '(a,i0)', 'label length ', len(label(root))
  print "(3a)", trim(label(root)), trim(label(find(root, "b1"))), "!"
  do w = 6, 10, 2
     write (fmt, '(a,i0,a,i0,a)') '(a,t', w, ',f', w, '.2,tl3,"#")'
     write (rec, fmt) 'x', total(root)
     print '(a)', trim(rec)
  end do
  write (rec, '(3(a2,t10,"|"))') 'p', 'q', 'r'
  print '(a)', trim(rec)
  write (rec, '(i3,t2,i3,tr4,i2)') 123, 456, 78
  print '(a)', '[' // trim(rec) // ']'
  i = 0
  p => root%first_child
  do while (associated(p))
     i = i + 1
     p => p%next_sibling
  end do
  print '(a,i0)', 'root kids ', i
end program sibling_tree_records
