! An open-addressing hash table in a module: PRIVATE tables of a type with
! default initialization and POINTER components, initialised SAVE arrays,
! DATA with repeat counts, a function result of derived type.
module registry
  implicit none
  private
  public :: register, lookup, dump, nreg, stats_t, get_stats
  integer, parameter :: cap = 64
  type entry
    character(len=16) :: name = '<empty>'
    integer :: id = -1
    real, pointer :: payload(:) => null()
    logical :: used = .false.
  end type entry
  type stats_t
    integer :: hits = 0, misses = 0
    real :: load = 0.0
  end type stats_t
  type(entry), save :: table(cap)
  type(stats_t), save :: st
  integer, save :: nreg = 0
  integer, save :: primes(25) = (/ 2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43, 47, &
                                   53, 59, 61, 67, 71, 73, 79, 83, 89, 97 /)
  character(len=4), save :: codes(200) = 'none'
  real, save :: weights(300)
  integer :: i_
  data weights / 150*1.0, 150*2.0 /
contains
  integer function hash(s)
    character(len=*), intent(in) :: s
    integer :: i
    hash = 0
    do i = 1, len_trim(s)
      hash = mod(hash * primes(mod(i, 25) + 1) + iachar(s(i:i)), cap)
    end do
    hash = hash + 1
  end function hash

  subroutine register(name, n)
    character(len=*), intent(in) :: name
    integer, intent(in) :: n
    integer :: h, probe, k
    h = hash(name)
    do probe = 0, cap - 1
      k = mod(h - 1 + probe, cap) + 1
      if (.not. table(k)%used) then
        table(k)%used = .true.
        table(k)%name = name
        nreg = nreg + 1
        table(k)%id = nreg
        allocate (table(k)%payload(n))
        table(k)%payload = (/ (real(i_) * weights(nreg*20), i_ = 1, n) /)
        codes(k) = name(1:min(4, len(name)))
        st%load = real(nreg) / cap
        return
      end if
    end do
  end subroutine register

  integer function lookup(name) result(id)
    character(len=*), intent(in) :: name
    integer :: h, probe, k
    id = 0
    h = hash(name)
    do probe = 0, cap - 1
      k = mod(h - 1 + probe, cap) + 1
      if (.not. table(k)%used) exit
      if (table(k)%name == name) then
        id = table(k)%id
        st%hits = st%hits + 1
        return
      end if
    end do
    st%misses = st%misses + 1
  end function lookup

  subroutine dump()
    integer :: k
    do k = 1, cap
      if (table(k)%used) write (*, '(I3,1X,A8,I3,I3,F8.2,1X,A)') k, table(k)%name, table(k)%id, &
           size(table(k)%payload), sum(table(k)%payload), codes(k)
    end do
    write (*, '(A,I0,1X,A,1X,A)') 'unused name: ', count(table%name == '<empty>'), codes(1), codes(200)
    write (*, '(A,2F8.1)') 'weights: ', sum(weights(1:150)), sum(weights(151:))
  end subroutine dump

  function get_stats() result(s)
    type(stats_t) :: s
    s = st
  end function get_stats
end module registry

program hashing
  use registry
  implicit none
  character(len=8) :: names(9) = (/ 'alpha   ', 'beta    ', 'gamma   ', 'delta   ', 'epsilon ', &
                                    'zeta    ', 'eta     ', 'theta   ', 'iota    ' /)
  integer :: i
  type(stats_t) :: s
  do i = 1, size(names)
    call register(trim(names(i)), i)
  end do
  call dump()
  write (*, '(9I3)') (lookup(trim(names(i))), i = size(names), 1, -1)
  write (*, '(I3)') lookup('kappa')
  s = get_stats()
  write (*, '(A,I0,A,I0,A,F6.3,A,I0)') 'hits=', s%hits, ' misses=', s%misses, ' load=', s%load, ' n=', nreg
end program hashing
