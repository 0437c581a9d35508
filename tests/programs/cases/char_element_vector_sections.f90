! A CHARACTER array element assigned to sections whose vector subscript
! is of run-time size (an assumed-shape or allocatable vector, or a
! section of one): the element is evaluated once, then stored into every
! element the section selects, padded or cut to the target's length,
! even when the value reads one of those elements.
program char_element_vector_sections
  implicit none
  integer :: w(3)
  w = (/ 4, 1, 3 /)
  call fixed(w)
  call fixed(w(2:3))
  call run(3, w)
  call run(5, w(1:2))
contains
  subroutine fixed(iw)
    integer, intent(in) :: iw(:)
    character(len=3) :: c(3, 4)
    character(len=3) :: e(2)
    character(len=2) :: f(2)
    character(len=5) :: g(2)
    integer, allocatable :: ia(:)
    integer :: iv(3), k
    c = '...'
    e = (/ 'abc', 'def' /)
    f = (/ 'gh', 'ij' /)
    g = (/ 'klmno', 'pqrst' /)
    iv = (/ 2, 3, 1 /)
    allocate (ia(size(iw)))
    ia = iw
    ! equal, shorter and longer lengths
    c(1, iw) = e(2)
    c(2, iw) = f(1)
    c(3, ia) = g(2)
    call show(c)
    ! one-element sections of a vector
    do k = 1, 2
      c(iv(k:k), 1) = g(k)
    end do
    c(iv(3:), 2) = f(2)
    call show(c)
    ! a value read from an element the section stores into
    c(1, iw) = c(1, iw(1))(2:3)
    c(3, ia) = c(3, ia(1))
    call show(c)
  end subroutine

  subroutine run(n, iw)
    integer, intent(in) :: n, iw(:)
    character(len=n) :: c(3, 4)
    character(len=n) :: e(2)
    character(len=n - 1) :: f(2)
    character(len=n + 2) :: g(2)
    integer, allocatable :: ia(:)
    integer :: iv(3), k
    c = repeat('-', n)
    e = (/ repeat('a', n), repeat('b', n) /)
    f = (/ repeat('c', n - 1), repeat('d', n - 1) /)
    g = (/ 'pqrstuv', 'wxyzPQR' /)
    iv = (/ 3, 1, 2 /)
    allocate (ia(size(iw)))
    ia = iw
    c(1, iw) = e(1)
    c(2, ia) = f(2)
    c(3, iw) = g(1)
    call show(c)
    do k = 1, 2
      c(iv(k:k), 2) = g(k)
    end do
    c(iv(k:), 3) = f(1)
    call show(c)
  end subroutine

  subroutine show(c)
    character(len=*), intent(in) :: c(:, :)
    integer :: k
    do k = 1, size(c, 1)
      print '(4(1x,a))', c(k, :)
    end do
    print '(a)', '--'
  end subroutine
end program
