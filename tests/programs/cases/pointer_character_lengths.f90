! POINTER and ALLOCATABLE CHARACTER variables whose length is a
! specification expression: allocated and released, pointer-assigned,
! assigned, read by substrings and LEN, passed as actual arguments and
! written and read in I/O lists; POINTER dummies of such lengths, a host's
! such POINTER in a contained procedure, and an automatic scalar and array
! declared in one statement.
module pcl_mod
  implicit none
contains
  subroutine show(s)
    character(len=*), intent(in) :: s
    print *, '[', s, ']', len(s)
  end subroutine show
  subroutine show_all(a)
    character(len=*), intent(in) :: a(:)
    print *, size(a), len(a), (a(1)(1:1) // a(size(a)))
  end subroutine show_all
  subroutine fill(p, s)
    character(len=*), pointer :: p(:)
    character(len=*), intent(in) :: s
    allocate (p(2))
    p(1) = s
    p(2) = s(2:)
  end subroutine fill
  subroutine run(n, c)
    integer, intent(in) :: n
    character(len=*), intent(in) :: c
    character(len=n), pointer :: pc
    character(len=n), pointer :: pa(:)
    character(len=n), allocatable :: ca(:)
    character(len=len(c)), pointer :: pq
    character(len=len(c)+1), allocatable :: cb(:,:)
    character(len=n), target :: t, tt(3)
    integer :: i
    allocate (pc, pa(2), ca(2))
    pc = 'hello'
    pa = pc
    ca = pa
    print *, pc(1:1), ' ', pa(2), len(pc), len(pa), len(ca)
    ca(2)(n:n) = '!'
    pa(1) = ca(2)(2:) // 'z'
    print *, pa, ' ', ca, ' ', pc(2:n-1)
    allocate (pq)
    pq = c
    print *, pq(1:1), pq(len(pq):), len(pq), associated(pq)
    call show(pc)
    call show(pq(2:))
    call show_all(pa)
    call show_all(ca)
    deallocate (pc, pq)
    print *, associated(pc), associated(pq), allocated(ca)
    t = 'target'
    pc => t
    pc(1:1) = 'T'
    print *, t, ' ', pc, len(pc), associated(pc, t)
    tt = (/ 'aaaaaaa', 'bbbbbbb', 'ccccccc' /)
    pa => tt(2:3)
    pa(2)(1:2) = 'XY'
    print *, tt, ' ', size(pa), pa(1)(n:n)
    nullify (pa)
    call fill(pa, c)
    print *, pa(1), '|', pa(2), '|', len(pa(1))
    deallocate (pa, ca)
    allocate (ca(3))
    read (*, '(3a)') ca
    print '(3(a,"."))', ca
    print '(a,i3)', (ca(i)(1:2), len_trim(ca(i)), i = 1, 3)
    allocate (cb(2,2))
    cb = c
    cb(2,1) = c // '+'
    print *, cb, len(cb), size(cb)
    deallocate (ca, cb)
    print *, allocated(ca), allocated(cb)
  end subroutine run
end module pcl_mod

subroutine give(n, p, q)
  integer, intent(in) :: n
  character(len=n), pointer :: p(:)
  character(len=n+1), pointer :: q
  allocate (p(2), q)
  p = 'abcdefgh'
  q = p(1) // '#'
  print *, len(p), len(q), p, ' ', q
end subroutine give

subroutine hosted(n)
  integer, intent(in) :: n
  character(len=2*n), pointer :: w
  allocate (w)
  w = repeat('ab', 10)
  call inner
  print *, w
  deallocate (w)
contains
  subroutine inner
    print *, len(w), w(2:3)
    w(1:1) = 'Z'
  end subroutine inner
end subroutine hosted

program pointer_character_lengths
  use pcl_mod
  implicit none
  interface
    subroutine give(n, p, q)
      integer, intent(in) :: n
      character(len=n), pointer :: p(:)
      character(len=n+1), pointer :: q
    end subroutine give
  end interface
  character(len=3), pointer :: a(:)
  character(len=4), pointer :: b
  call run(3, 'abcd')
  call run(5, 'xy')
  call give(3, a, b)
  print *, a, b
  call hosted(2)
end program pointer_character_lengths
