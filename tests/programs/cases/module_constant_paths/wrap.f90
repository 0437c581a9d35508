! A module that has the constants by USE and passes them on.
module wrap
  use consts
contains
  integer function second_prime()
    second_prime = primes(2)
  end function
end module
