! CHARACTER dummies' lengths and CHARACTER and array results' lengths and
! bounds that read elements (or the whole) of an assumed-shape dummy (and
! an element of an explicit-shape CHARACTER(*) dummy): the
! callee computes them from its dummy's descriptor, the caller from the
! actual argument (a whole array, a section, strided or not, an
! expression, its own assumed-shape or CHARACTER(*) dummy, a POINTER or
! ALLOCATABLE array).
program assumed_shape_element_sizes
  implicit none
  integer :: v(3) = (/ 4, 2, 3 /)
  integer :: m(2, 3)
  integer :: big(6) = (/ 9, 5, 1, 7, 2, 8 /)
  character(len=6) :: w(3) = (/ 'ab    ', 'cdef  ', 'g     ' /)
  integer, allocatable :: a(:)
  integer, pointer :: p(:)
  integer, target :: tg(8) = (/ 1, 2, 3, 4, 5, 6, 7, 8 /)
  m = reshape((/ 1, 2, 3, 4, 5, 6 /), (/ 2, 3 /))
  print '(3a,i3)', '[', f(v), ']', len(f(v))
  print '(3a,i3)', '[', f(big(2:4)), ']', len(f(big(2:4)))
  print '(3a,i3)', '[', f(v + 1), ']', len(f(v + 1))
  print '(3a,i3)', '[', f(big(1:6:2)), ']', len(f(big(1:6:2)))
  print '(i3,1x,6i3)', size(r2(m)), r2(m)
  print '(i3,1x,6i3)', size(r2(m(:, 1:3:2))), r2(m(:, 1:3:2))
  print '(3a,i3)', '[', lz(v), ']', len(lz(v))
  print '(i3,1x,5i3)', size(h(v)), h(v)
  print '(3a,i3)', '[', tw(w), ']', len(tw(w))
  print '(3a,i3)', '[', tw(w(3:1:-1)), ']', len(tw(w(3:1:-1)))
  print '(i3)', size(q(w))
  print '(3i3)', size(qs(w)), size(qs(w(3:1:-2))), size(qe(w))
  call g(v, 'abcdefgh')
  call g(big(5:6), 'abcdefgh')
  call t(w, 'abcdefghij')
  call s(w(1:2), 'abcdefghij')
  call relay(big(2:6))
  call relay(v)
  allocate(a(3))
  a = (/ 5, 2, 6 /)
  p => tg(2:8:3)
  print '(3a,i3,1x,6i3)', '[', f(a), ']', len(f(a)), h(a)
  print '(3a,i3,1x,6i3)', '[', f(p), ']', len(f(p)), h(p)
  call pass(w(2:3), w)
contains
  function f(k)
    integer, intent(in) :: k(:)
    character(len=k(1)) :: f
    f = 'abcdefghijk'
  end function f
  function r2(k)
    integer, intent(in) :: k(:, :)
    integer :: r2(k(2, size(k, 2)))
    integer :: i
    r2 = (/ (i + k(1, 2), i = 1, k(2, size(k, 2))) /)
  end function r2
  function lz(k)
    integer, intent(in) :: k(0:)
    character(len=k(2) * 2) :: lz
    lz = 'zyxwvutsrq'
  end function lz
  function h(k)
    integer, intent(in) :: k(:)
    integer :: h(k(2):k(1))
    integer :: i
    h = (/ (i * 10, i = k(2), k(1)) /)
  end function h
  function tw(w)
    character(len=*), intent(in) :: w(:)
    character(len=len_trim(w(2)) + 1) :: tw
    tw = w(2)
  end function tw
  function q(w)
    character(len=*), intent(in) :: w(:)
    integer :: q(len_trim(w(2)))
    q = 1
  end function q
  function qs(w)
    character(len=*), intent(in) :: w(:)
    integer :: qs(sum(len_trim(w)))
    qs = 1
  end function qs
  function qe(w)
    character(len=*), intent(in) :: w(3)
    integer :: qe(len_trim(w(2)) + 1)
    qe = 1
  end function qe
  subroutine g(k, c)
    integer, intent(in) :: k(:)
    character(len=k(2) + 1) :: c
    print '(3a,i3)', '<', c, '>', len(c)
  end subroutine g
  subroutine t(w, c)
    character(len=*), intent(in) :: w(:)
    character(len=len_trim(w(2))) :: c
    print '(3a,i3)', '{', c, '}', len(c)
  end subroutine t
  subroutine s(w, c)
    character(len=*), intent(in) :: w(:)
    character(len=sum(len_trim(w))) :: c
    print '(3a,i3)', '{', c, '}', len(c)
  end subroutine s
  subroutine pass(c, d)
    character(len=*), intent(in) :: c(:), d(3)
    print '(3a,i3)', '[', tw(c), ']', len(tw(c))
    print '(3a,i3)', '[', tw(c(2:1:-1)), ']', len(tw(c(2:1:-1)))
    print '(i3)', size(qe(d))
  end subroutine pass
  subroutine relay(a)
    integer, intent(in) :: a(:)
    print '(3a,i3,1x,5i3)', '(', f(a), ')', len(f(a)), h(a)
    print '(3a,i3)', '(', f(a(size(a):1:-2)), ')', len(f(a(size(a):1:-2)))
  end subroutine relay
end program assumed_shape_element_sizes
