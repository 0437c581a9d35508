! Module procedures whose CHARACTER lengths and result bounds read
! elements of assumed-shape dummies: the module file holds the elements,
! and each caller reads them from its actual arguments.
module shape_sizes
  implicit none
contains
  function f(k)
    integer, intent(in) :: k(:)
    character(len=k(1)) :: f
    f = 'abcdefghijk'
  end function f
  function h(k)
    integer, intent(in) :: k(:)
    integer :: h(k(2):k(1))
    integer :: i
    h = (/ (i * 10, i = k(2), k(1)) /)
  end function h
  function r2(k)
    integer, intent(in) :: k(:, :)
    integer :: r2(k(2, 3) - k(2, 1))
    integer :: i
    r2 = (/ (i, i = 1, k(2, 3) - k(2, 1)) /)
  end function r2
  function lz(k, n)
    integer, intent(in) :: k(0:), n
    character(len=k(1) + n) :: lz
    lz = 'zyxwvutsrq'
  end function lz
  subroutine g(k, c)
    integer, intent(in) :: k(:)
    character(len=k(2) + 1), intent(in) :: c
    print '(3a,i3)', '<', c, '>', len(c)
  end subroutine g
end module shape_sizes
