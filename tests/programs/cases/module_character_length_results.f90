! Module functions whose CHARACTER result length comes from the dummies,
! used within the module and through USE in the same file: assignment,
! concatenation, output lists and actual arguments, by their own names,
! through a generic name and as a defined operator.
module labels
  implicit none
  interface tagged
    module procedure label
  end interface
  interface operator(.join.)
    module procedure both
  end interface
contains
  function label(n, s) result(r)
    integer, intent(in) :: n
    character(len=*), intent(in) :: s
    character(len=len_trim(s)+n+1) :: r
    write (r, '(a,a,i0)') trim(s), ':', n
  end function label
  function both(a, b) result(r)
    character(len=*), intent(in) :: a, b
    character(len=len(a)+len(b)) :: r
    r = a // b
  end function both
  subroutine report(s)
    character(len=*), intent(in) :: s
    print '(a)', '{' // label(len(s), s) // '}'
    print '(a)', both(s, tagged(1, s))
  end subroutine report
end module labels

program use_labels
  use labels
  implicit none
  character(len=10) :: name
  character(len=20) :: line
  name = 'pump'
  line = label(7, name)
  print '(a)', '[' // line // ']'
  print '(a,1x,i0)', label(3, 'ab  '), len(label(12, name))
  print '(a)', both(label(1, 'x'), both('-', name(1:2)))
  call report('valve   ')
  call report(both('a', 'b'))
  line = 'ab'
  print '(a,1x,i0)', tagged(2, name) // '|', len(name .join. tagged(2, name))
  print '(a)', line .join. tagged(5, 'q')
  print '(a,1x,i0)', (name(1:1) .join. 'x') .join. tagged(5, 'q'), len(tagged(2, name) .join. name)
end program use_labels
